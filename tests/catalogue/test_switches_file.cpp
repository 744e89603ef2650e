#include "catalogue/switches_file.h"

#include <QTest>

using namespace torvane;

class TestSwitchesFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("empty") << "" << QStringList() << QStringList();
        QTest::newRow("header only") << "Software;Switches\n" << QStringList() << QStringList();
        QTest::newRow("cells trimmed, any line ending, no final one")
            << "Software;Switches\r\n  Foo ; /S /D=C:\\Foo \rBar Pro;/quiet\nBaz;"
            << QStringList{"Foo=/S /D=C:\\Foo", "Bar Pro=/quiet", "Baz="} << QStringList();
        QTest::newRow("modifiers aside, as the packs file writes names")
            << "Software;Switches\nNotes&Tips.txt [unversioned];/x\nFoo [beta] ;/S\n"
            << QStringList{"Notes&Tips.txt=/x", "Foo=/S"} << QStringList();
        QTest::newRow("blank lines skipped, malformed lines reported and skipped")
            << "Software;Switches\n\nFoo\nBar;/S;-;/extra\n;/S\n  \nFoo;/S\nFoo;/quiet\n"
            << QStringList{"Foo=/S"}
            << QStringList{"line 3: 1 cells, not 2 or 3 (Software;Switches;Installed as)",
                           "line 4: 4 cells, not 2 or 3 (Software;Switches;Installed as)",
                           "line 5: no software name",
                           "line 8: Foo already has its switches on line 7"};
        QTest::newRow("the Installed as column, trimmed, empty or absent")
            << "Software;Switches;Installed as\nFoo;/S; Mozilla Foo \nBar;/q;\nBaz;/x\n"
               "Tool;/S;{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}\nAlways;/S;-\n"
            << QStringList{"Foo=/S as Mozilla Foo", "Bar=/q", "Baz=/x",
                           "Tool=/S as {0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}", "Always=/S as -"}
            << QStringList();
        QTest::newRow("quotes inside a cell are ordinary characters")
            << "Software;Switches\nSuite;/s /v\"/qn /norestart\"\n"
            << QStringList{"Suite=/s /v\"/qn /norestart\""} << QStringList();
        QTest::newRow("one name in two letter cases is named twice")
            << "Software;Switches\nFoo;/S\nFOO;/quiet\n"
            << QStringList{"Foo=/S"}
            << QStringList{"line 3: FOO already has its switches on line 2"};
    }

    // Cells as a spreadsheet saves them: a cell wholly quoted loses its quotes and its doubled
    // quotes become one, and may hold a ";"; any other cell is taken as written.
    void spreadsheetQuoting_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("read");
        QTest::newRow("quoted, with doubled quotes")
            << "Foo;\"/qn \"\"INSTALLDIR=C:\\Program Files\\Foo\"\"\""
            << "Foo=/qn \"INSTALLDIR=C:\\Program Files\\Foo\"";
        QTest::newRow("quoted, holding a ;") << "Foo;\"/qn \"\"PATHS=C:\\a;C:\\b\"\"\""
                                             << "Foo=/qn \"PATHS=C:\\a;C:\\b\"";
        QTest::newRow("quoted name") << "\"Foo Pro\";/S"
                                     << "Foo Pro=/S";
        QTest::newRow("quoted, blanks around") << "Foo;  \"/S\"  "
                                               << "Foo=/S";
        QTest::newRow("an empty quoted cell") << "Foo;\"\""
                                              << "Foo=";
        QTest::newRow("two quoted texts, as written") << "Foo;\"C:\\a b\\x.ini\" \"/S\""
                                                      << "Foo=\"C:\\a b\\x.ini\" \"/S\"";
        QTest::newRow("a quote left open, as written") << "Foo;\"/S"
                                                       << "Foo=\"/S";
        QTest::newRow("a lone quote inside, as written") << "Foo;\"/D=\"C:\\x\""
                                                         << "Foo=\"/D=\"C:\\x\"";
    }

    void spreadsheetQuoting() {
        QFETCH(QString, line);
        QFETCH(QString, read);
        const SwitchesFile file = readSwitchesFile(QStringLiteral("Software;Switches\n") + line);
        QCOMPARE(file.problems, QStringList());
        QCOMPARE(file.switches.size(), 1);
        QCOMPARE(file.switches[0].first + u'=' + file.switches[0].second, read);
    }

    // A line for a software the packs file lacks is told with its number, letter case aside.
    void namesOfNoSoftware() {
        const SwitchesFile file = readSwitchesFile(QStringLiteral("Software;Switches\n"
                                                                  "foo;/S\n"
                                                                  "\n"
                                                                  "Bar;/S\n"
                                                                  "Fooo;/S\n"));
        QCOMPARE(file.namesNotIn({QStringLiteral("Foo"), QStringLiteral("Baz")}),
                 (QStringList{"line 4: Bar names no software of the packs file",
                              "line 5: Fooo names no software of the packs file"}));
        QCOMPARE(file.switchesFor(QStringLiteral("Setup_Foo_1.0.exe")), QStringLiteral("/S"));
    }

    void lines() {
        QFETCH(QString, text);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, problems);
        const SwitchesFile file = readSwitchesFile(text);
        QStringList read;
        QCOMPARE(file.installedAs.size(), file.switches.size());
        for (qsizetype i = 0; i < file.switches.size(); ++i) {
            const auto& [name, value] = file.switches[i];
            read << name + u'=' + value +
                        (file.installedAs[i].isEmpty()
                             ? QString()
                             : QStringLiteral(" as ") + file.installedAs[i]);
        }
        QCOMPARE(read, switches);
        QCOMPARE(file.problems, problems);
    }

    void setupsOfASoftware_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("switches");
        QTest::newRow("Setup_ name") << "Setup_Foo_1.10.exe"
                                     << "foo";
        QTest::newRow("name without Setup_") << "Foo_2.0.zip"
                                             << "foo";
        QTest::newRow("text after the version") << "Setup_Foo_1.0_x64.msi"
                                                << "foo";
        QTest::newRow("a longer name of its own") << "Setup_Foo_Pro_3.0.exe"
                                                  << "pro";
        QTest::newRow("exact name") << "Notes&Tips.txt"
                                    << "notes";
        QTest::newRow("no version") << "Setup_Foo_v1.0.exe"
                                    << "none";
        QTest::newRow("letter case aside") << "setup_FOO_1.0.exe"
                                           << "foo";
        QTest::newRow("exact name, letter case aside") << "NOTES&tips.TXT"
                                                       << "notes";
        QTest::newRow("pattern characters are plain") << "Setup_C++ (x64)_1.0.exe"
                                                      << "cpp";
        QTest::newRow("another folder") << "Resources__Setup_Foo_1.0.exe"
                                        << "none";
    }

    void setupsOfASoftware() {
        QFETCH(QString, fileName);
        QFETCH(QString, switches);
        const SwitchesFile file = readSwitchesFile(QStringLiteral("Software;Switches\n"
                                                                  "Foo;foo\n"
                                                                  "Foo_Pro;pro\n"
                                                                  "Notes&Tips.txt;notes\n"
                                                                  "C++ (x64);cpp\n"));
        QCOMPARE(file.switchesFor(fileName).value_or(QStringLiteral("none")), switches);
    }

    // A setup's Installed as is its software's, matched as its switches are.
    void installedAsOfASetup() {
        const SwitchesFile file = readSwitchesFile(QStringLiteral("Software;Switches;Installed as\n"
                                                                  "Foo;/S;Foo Studio\n"
                                                                  "Foo_Pro;/S;-\n"
                                                                  "Bar;/S\n"));
        QCOMPARE(file.installedAsFor(QStringLiteral("Setup_Foo_1.0.exe")),
                 QStringLiteral("Foo Studio"));
        QCOMPARE(file.installedAsFor(QStringLiteral("Setup_Foo_Pro_1.0.exe")), QStringLiteral("-"));
        QCOMPARE(file.installedAsFor(QStringLiteral("Setup_Bar_1.0.exe")), QString());
        QCOMPARE(file.installedAsFor(QStringLiteral("Setup_Baz_1.0.exe")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSwitchesFile)
#include "test_switches_file.moc"
