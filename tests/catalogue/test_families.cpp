#include "catalogue/downloadables.h"
#include "log_capture.h"
#include "logging/logger.h"

#include <QTest>

using namespace torvane;

namespace {

// key | nameWithoutVersion | versions joined by "," | extension | latest
QStringList describe(const Downloadables& downloadables) {
    QStringList rows;
    for (const auto& entry : downloadables.entries()) {
        rows << QStringList{entry.key, entry.info.nameWithoutVersion,
                            entry.info.versions().join(u','), entry.info.extensionName,
                            entry.info.getLastVersionName()}
                    .join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace

class TestFamilies : public QObject {
    Q_OBJECT

    const Logger m_logger{QStringLiteral("Torvane")};

private Q_SLOTS:
    void workedExample() {
        const QStringList entries{"Resources//",
                                  "Resources/packs.csv",
                                  "Resources/Setup_Torvane_1.2.0.exe",
                                  "Resources/Setup_Torvane_1.3.0.exe",
                                  "?C=N;O=D",
                                  "Resources/",
                                  "softwares_setups/",
                                  "Setup_Foo_1.9.exe",
                                  "Setup_Foo_1.10.exe",
                                  "Setup_Bar Pro_2.0.msi",
                                  "Notes&Tips.txt"};
        const QStringList expected{
            "Resources/packs.csv | Resources/packs |  | .csv | Resources/packs.csv",
            "Resources/Setup_Torvane_ | Resources/Setup_Torvane_ | 1.2.0,1.3.0 | .exe | "
            "Resources/Setup_Torvane_1.3.0.exe",
            "Setup_Foo_ | Setup_Foo_ | 1.9,1.10 | .exe | Setup_Foo_1.10.exe",
            "Setup_Bar Pro_ | Setup_Bar Pro_ | 2.0 | .msi | Setup_Bar Pro_2.0.msi",
            "Notes&Tips.txt | Notes&Tips |  | .txt | Notes&Tips.txt"};
        QCOMPARE(describe(getDownloadablesInfo(entries, m_logger)), expected);
    }

    void familyPattern_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("family"); // as describe() writes it, empty for none
        QTest::newRow("no prefix") << "Setup_Foo2.exe"
                                   << "Setup_Foo | Setup_Foo | 2 | .exe | Setup_Foo2.exe";
        QTest::newRow("double extension") << "Foo.tar.gz"
                                          << "Foo.tar.gz | Foo.tar |  | .gz | Foo.tar.gz";
        QTest::newRow("hidden at the root") << ".hidden"
                                            << "";
        QTest::newRow("hidden in a folder")
            << "Resources/.hidden"
            << "Resources/.hidden | Resources/ |  | .hidden | Resources/.hidden";
        QTest::newRow("folder") << "Resources/"
                                << "";
        QTest::newRow("sort link") << "?C=N;O=D"
                                   << "";
        QTest::newRow("line break") << "Setup_Foo_1.0\n.exe"
                                    << "";
        QTest::newRow("name after a line break")
            << "Old\nSetup_Foo_2.0.exe"
            << "Setup_Foo_ | Setup_Foo_ | 2.0 | .exe | Setup_Foo_2.0.exe";
        QTest::newRow("line break in the extension")
            << "Setup_Foo_2.0.e\nxe"
            << "Setup_Foo_ | Setup_Foo_ | 2.0 | .e\nxe | Setup_Foo_2.0.e\nxe";
        QTest::newRow("digits from the first character") << "12.exe"
                                                         << "1 | 1 | 2 | .exe | 12.exe";
        QTest::newRow("no name before the extension") << "Resources/\n.exe"
                                                      << "";
    }

    void familyPattern() {
        QFETCH(QString, entry);
        QFETCH(QString, family);
        const QStringList rows = describe(getDownloadablesInfo({entry}, m_logger));
        QCOMPARE(rows, family.isEmpty() ? QStringList() : QStringList{family});
    }

    // One stray file must not empty the catalogue: it is left out, with a warning naming it.
    void unreadableVersionIsLeftOutWithAWarning() {
        LogCapture log;
        const QStringList entries{"Setup_Foo_1.0.exe",
                                  "Setup_Foo_1..exe",
                                  "backup..zip",
                                  "Setup_Bar.1.0.exe",
                                  "Setup_Baz_99999999999999999999.exe",
                                  "Setup_Foo_2.0.exe"};
        const QStringList rows = describe(getDownloadablesInfo(entries, m_logger));
        QCOMPARE(rows, QStringList{"Setup_Foo_ | Setup_Foo_ | 1.0,2.0 | .exe | Setup_Foo_2.0.exe"});
        QCOMPARE(log.lines.size(), 4);
        const QStringList skipped{"Setup_Foo_1..exe", "backup..zip", "Setup_Bar.1.0.exe",
                                  "Setup_Baz_99999999999999999999.exe"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(log.lines[i].startsWith(QStringLiteral("[WARNING] Ignoring ") + skipped[i] +
                                             QStringLiteral(": Invalid version")),
                     qPrintable(log.lines[i]));
        }
    }
};

QTEST_GUILESS_MAIN(TestFamilies)
#include "test_families.moc"
