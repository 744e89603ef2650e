#include "can_start.h"
#include "catalogue/html_entities.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace torvane;

class TestHtmlEntities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* text, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
        };
        row("no reference", "Setup_Foo_1.10.exe", "Setup_Foo_1.10.exe");
        row("file name", "Notes&amp;Tips.txt", "Notes&Tips.txt");
        row("decoded once", "&amp;amp;", "&amp;");
        row("named with ;", "a&lt;b&gt;c", "a<b>c");
        row("upper-case legacy", "&AMP;&LT;", "&<");
        row("legacy without ; at the end", "x&lt", "x<");
        row("legacy without ; before a blank", "&amp Co", "& Co");
        row("legacy without ; before a dot", "&copy.txt", "©.txt");
        row("legacy without ; before a hyphen", "&copy-2", "©-2");
        row("legacy before a letter stays", "&ampx", "&ampx");
        row("legacy before a digit stays", "&copy2", "&copy2");
        row("legacy before = stays", "?a=1&copy=2", "?a=1&copy=2");
        row("with ; before =", "&copy;=2", "©=2");
        row("longest name wins", "&notin;", "∉");
        row("shorter legacy inside a word stays", "&notit;", "&notit;");
        row("name needing ;", "&hearts;", "♥");
        row("name needing ; written without", "&hearts", "&hearts");
        row("longest name of the table", "&CounterClockwiseContourIntegral;", "∳");
        row("beyond the basic plane", "&Afr;", "\U0001D504");
        row("two code points", "&NotEqualTilde;", "\u2242\u0338");
        row("two letters", "&fjlig;", "fj");
        row("unknown name", "&foo;bar", "&foo;bar");
        row("names are case-sensitive", "&Amp;", "&Amp;");
        row("unknown longer name", "&ampere;", "&ampere;");
        row("ampersand alone", "&", "&");
        row("ampersand between blanks", "Tom & Jerry", "Tom & Jerry");
        row("ampersand before ;", "&;", "&;");
        row("ampersand before a reference", "&&amp;", "&&");
        row("decimal", "&#38;", "&");
        row("decimal without ;", "&#38x", "&x");
        row("decimal with leading zeros", "&#0000065;", "A");
        row("hexadecimal", "&#x26;", "&");
        row("hexadecimal upper-case X", "&#X26;", "&");
        row("hexadecimal digits in either case", "&#x2f;&#x2F;", "//");
        row("hexadecimal beyond the basic plane", "&#x1F600;", "\U0001F600");
        row("no digits", "&#;", "&#;");
        row("no hexadecimal digits", "&#x;", "&#x;");
        row("not a hexadecimal digit", "&#xg;", "&#xg;");
        row("letter after #", "&#a;", "&#a;");
        row("zero", "&#0;", "\uFFFD");
        row("surrogate", "&#xD800;", "\uFFFD");
        row("just beyond Unicode", "&#x110000;", "\uFFFD");
        row("huge decimal", "&#99999999999999999999999;", "\uFFFD");
        row("huge hexadecimal", "&#xFFFFFFFFFFFFFFFFFFFF;", "\uFFFD");
        row("last code point", "&#x10FFFF;", "\U0010FFFF");
        row("C1 euro", "&#x80;", "€");
        row("C1 en dash", "&#150;", "–");
        row("C1 without replacement", "&#x81;", "\u0081");
        row("percent escape untouched", "Setup_Bar%20Pro_2.0.msi", "Setup_Bar%20Pro_2.0.msi");
        row("percent escape beside a reference", "Bar%20Pro&amp;Co%2B", "Bar%20Pro&Co%2B");
        row("query of a sort link", "?C=N;O=D", "?C=N;O=D");
    }

    void decodes() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(decodeHtmlCharacterReferences(text), expected);
    }

    // Python's HTML unescaper works from the same WHATWG table: every name, written as a browser
    // would read it in running text, must decode to what it gives.
    void agreesWithPythonOnEveryName() {
#ifdef Q_OS_WIN
        if (!canStart(QStringLiteral("python3"), {QStringLiteral("--version")})) {
            QSKIP("python3 is not installed on this system");
        }
#endif
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import html, html.entities, json\n"
                                     "print(json.dumps([[f'&{n} ', html.unescape(f'&{n} ')]\n"
                                     "                  for n in html.entities.html5]))\n")});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        const QJsonArray cases = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        QCOMPARE(cases.size(), 2231);
        for (const QJsonValue& pair : cases) {
            const QString text = pair[0].toString();
            QCOMPARE(decodeHtmlCharacterReferences(text), pair[1].toString());
        }
    }
};

QTEST_GUILESS_MAIN(TestHtmlEntities)
#include "test_html_entities.moc"
