#include "catalogue/link_escapes.h"

#include <QTest>

using namespace torvane;

class TestLinkEscapes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // How a link as a listing page writes it is read, and how the file is asked for again: the
    // request names the file the server listed, byte for byte once the server decodes it.
    void decodesAndAsksForTheListedFile_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<QByteArray>("requested");
        const auto row = [](const char* name, const char* link, const char* decoded,
                            const char* requested) {
            QTest::newRow(name) << QString::fromUtf8(link) << QString::fromUtf8(decoded)
                                << QByteArray(requested);
        };
        row("no escape", "Setup_Foo_1.10.exe", "Setup_Foo_1.10.exe", "Setup_Foo_1.10.exe");
        row("space", "Setup_Bar%20Pro_2.0.msi", "Setup_Bar Pro_2.0.msi", "Setup_Bar%20Pro_2.0.msi");
        row("accent, nginx", "Setup_Caf%C3%A9_1.0.exe", "Setup_Café_1.0.exe",
            "Setup_Caf%C3%A9_1.0.exe");
        row("lower-case hex", "Setup_Caf%c3%a9_1.0.exe", "Setup_Café_1.0.exe",
            "Setup_Caf%C3%A9_1.0.exe");
        row("plus", "Setup_Notepad%2B%2B_8.6.5.exe", "Setup_Notepad++_8.6.5.exe",
            "Setup_Notepad++_8.6.5.exe");
        row("ampersand", "Setup_A%26B_1.0.exe", "Setup_A&B_1.0.exe", "Setup_A&B_1.0.exe");
        row("hash", "Setup_C%23_1.0.exe", "Setup_C#_1.0.exe", "Setup_C%23_1.0.exe");
        row("question mark", "Setup_Why%3F_1.0.exe", "Setup_Why?_1.0.exe", "Setup_Why%3F_1.0.exe");
        row("percent", "Setup_100%25_1.0.msi", "Setup_100%_1.0.msi", "Setup_100%25_1.0.msi");
        row("percent then hex digits", "Setup_%2541_1.0.exe", "Setup_%41_1.0.exe",
            "Setup_%2541_1.0.exe");
        row("CJK", "Setup_%E6%97%A5%E6%9C%AC%E8%AA%9E_1.0.exe", "Setup_日本語_1.0.exe",
            "Setup_%E6%97%A5%E6%9C%AC%E8%AA%9E_1.0.exe");
        row("beyond the basic plane", "%F0%9F%98%80.exe", "\U0001F600.exe", "%F0%9F%98%80.exe");
        row("written unescaped", "Setup_Zoë Tools_1.0.exe", "Setup_Zoë Tools_1.0.exe",
            "Setup_Zo%C3%AB%20Tools_1.0.exe");
        row("folder and file", "Logiciels%20Comptabilit%C3%A9/Setup_Compta_4.0.exe",
            "Logiciels Comptabilité/Setup_Compta_4.0.exe",
            "Logiciels%20Comptabilit%C3%A9/Setup_Compta_4.0.exe");
        // What must not be read: a folder or a NUL inside a name, bytes that are not UTF-8.
        row("slash stays", "a%2Fb.exe", "a%2Fb.exe", "a%2Fb.exe");
        row("NUL stays", "a%00b.exe", "a%00b.exe", "a%00b.exe");
        row("Latin-1 byte stays", "Setup_Caf%E9_1.0.exe", "Setup_Caf%E9_1.0.exe",
            "Setup_Caf%E9_1.0.exe");
        row("cut sequence stays", "x%C3.exe", "x%C3.exe", "x%C3.exe");
        row("overlong form stays", "%C0%AF.exe", "%C0%AF.exe", "%C0%AF.exe");
        row("surrogate stays", "%ED%A0%80.exe", "%ED%A0%80.exe", "%ED%A0%80.exe");
        row("lone continuation stays", "%A9%C3%A9", "%A9é", "%A9%C3%A9");
        // A "%" that would read as the start of a kept escape stays written, so that the request
        // still names a "%" and not a "/".
        row("percent before a kept escape", "a%252Fb.exe", "a%252Fb.exe", "a%252Fb.exe");
        row("percents before a kept escape", "a%25252Fb.exe", "a%25252Fb.exe", "a%25252Fb.exe");
        row("percent before escaped hex digits", "a%25%32%46b.exe", "a%252Fb.exe", "a%252Fb.exe");
        row("percent before an accent", "100%25%C3%A9.exe", "100%é.exe", "100%25%C3%A9.exe");
        row("bare percent", "100%.exe", "100%.exe", "100%25.exe");
        // A bare "%" that the escape after it completes: the server reads "%E9" as written.
        row("bare percent before an escaped digit", "%E%39", "%25E9", "%25E9");
        row("bare percent before an escaped slash's digits", "a%2%46.exe", "a%252F.exe",
            "a%252F.exe");
        row("percent at the end", "x%2", "x%2", "x%252");
        row("unreserved escape", "%7Ex", "~x", "~x");
    }

    void decodesAndAsksForTheListedFile() {
        QFETCH(QString, link);
        QFETCH(QString, decoded);
        QFETCH(QByteArray, requested);
        QCOMPARE(decodeLinkEscapes(link), decoded);
        QCOMPARE(encodeIndexPath(decoded), requested);
    }

    void addressOnTheIndex() {
        const QUrl url =
            indexUrl(QStringLiteral("http://127.0.0.1:8080/Setups%20Soci%C3%A9t%C3%A9/"),
                     QStringLiteral("Outils & Co/Setup_C#_100%_1.0.exe"));
        QVERIFY(url.isValid());
        QCOMPARE(url.path(QUrl::FullyEncoded),
                 QStringLiteral(
                     "/Setups%20Soci%C3%A9t%C3%A9/Outils%20&%20Co/Setup_C%23_100%25_1.0.exe"));
        QVERIFY(url.fragment().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkEscapes)
#include "test_link_escapes.moc"
