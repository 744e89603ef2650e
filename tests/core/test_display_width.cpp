#include "text/display_width.h"

#include <QTest>

using namespace torvane;

class TestDisplayWidth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The columns a terminal gives a text, whatever its script.
    void columnsOnATerminal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("width");
        QTest::newRow("nothing") << QString() << qsizetype(0);
        QTest::newRow("ASCII") << QStringLiteral("Setup_7-Zip_23.01_x64.exe") << qsizetype(25);
        QTest::newRow("Latin accents, composed")
            << QStringLiteral("Caf\u00e9 Zo\u00eb") << qsizetype(8);
        QTest::newRow("Latin accents, combining") << QStringLiteral("Cafe\u0301") << qsizetype(4);
        QTest::newRow("kanji") << QStringLiteral("\u65e5\u672c\u8a9e") << qsizetype(6);
        QTest::newRow("kana and Latin")
            << QStringLiteral("Setup_\u30c6\u30b9\u30c8_1.0.exe") << qsizetype(20);
        QTest::newRow("Hangul syllables") << QStringLiteral("\ud55c\uad6d\uc5b4") << qsizetype(6);
        QTest::newRow("Hangul Jamo") << QStringLiteral("\u1100\u1161\u11a8") << qsizetype(2);
        QTest::newRow("fullwidth forms") << QStringLiteral("\uff21\uff22") << qsizetype(4);
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << qsizetype(2);
        QTest::newRow("CJK extension B, beyond the BMP")
            << QString::fromUcs4(U"\U00020000\U0002A6D6") << qsizetype(4);
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600 ok") << qsizetype(5);
        QTest::newRow("zero-width joiner") << QStringLiteral("a\u200db") << qsizetype(2);
        QTest::newRow("Cyrillic and Greek") << QStringLiteral("\u0414\u03a9") << qsizetype(2);
        QTest::newRow("halfwidth katakana") << QStringLiteral("\uff76\uff77") << qsizetype(2);
    }

    void columnsOnATerminal() {
        QFETCH(QString, text);
        QFETCH(qsizetype, width);
        QCOMPARE(displayWidth(text), width);
    }
};

QTEST_GUILESS_MAIN(TestDisplayWidth)
#include "test_display_width.moc"
