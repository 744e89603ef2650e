#include "catalogue/downloadable_info.h"
#include "catalogue/version_utilities.h"
#include "net/errors.h"

#include <QTest>

using namespace torvane;

class TestVersions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comparator_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("numbers, not texts") << "1.2.10"
                                            << "1.2.9" << 1;
        QTest::newRow("first part decides") << "2"
                                            << "1.99.99" << 1;
        QTest::newRow("more parts is above") << "1.2"
                                             << "1.2.0" << -1;
        QTest::newRow("leading zero") << "01.2"
                                      << "1.2" << 0;
        QTest::newRow("equal") << "1.2.1"
                               << "1.2.1" << 0;
        QTest::newRow("ten above nine") << "1.9"
                                        << "1.10" << -1;
        QTest::newRow("largest 64-bit part") << "9223372036854775807"
                                             << "9223372036854775806" << 1;
    }

    void comparator() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(VersionUtilities::comparator(a, b), order);
        QCOMPARE(VersionUtilities::comparator(b, a), -order);
    }

    void unreadableVersionsAreFormatErrors_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("trailing dot") << "1.";
        QTest::newRow("leading dot") << ".1.0";
        QTest::newRow("double dot") << "1..2";
        QTest::newRow("empty") << "";
        QTest::newRow("beyond 64 bits") << "9223372036854775808";
        QTest::newRow("far beyond 64 bits") << "1.99999999999999999999999";
        QTest::newRow("letters") << "1.a";
        QTest::newRow("sign") << "-1";
    }

    void unreadableVersionsAreFormatErrors() {
        QFETCH(QString, version);
        QVERIFY_THROWS_EXCEPTION(FormatError, VersionUtilities::comparator(version, version));
        DownloadableInfo family(QStringLiteral("Setup_Foo_"), QStringLiteral(".exe"));
        QVERIFY_THROWS_EXCEPTION(FormatError, family.addVersion(version, QStringLiteral(".exe")));
        QVERIFY(family.versions().isEmpty());
    }

    void equalVersionsAreKeptOnce() {
        DownloadableInfo family(QStringLiteral("Setup_Foo_"), QStringLiteral(".exe"));
        family.addVersion(QStringLiteral("1.02"), QStringLiteral(".exe"));
        family.addVersion(QStringLiteral("1.2"), QStringLiteral(".msi"));
        QCOMPARE(family.versions(), QStringList{QStringLiteral("1.02")});
        QCOMPARE(family.getLastVersionName(), QStringLiteral("Setup_Foo_1.02.exe"));
    }

    // The latest file name must be a file of the index: its extension is the one of the file
    // that brought the greatest version, whatever the crawl order.
    void latestNameTakesTheGreatestVersionsExtension_data() {
        QTest::addColumn<QStringList>("files"); // version:extension, in crawl order
        QTest::addColumn<QString>("latest");
        QTest::newRow("exe then msi") << QStringList{"1.0:.exe", "2.0:.msi"} << "Setup_Foo_2.0.msi";
        QTest::newRow("msi then exe") << QStringList{"2.0:.msi", "1.0:.exe"} << "Setup_Foo_2.0.msi";
        QTest::newRow("middle") << QStringList{"1.0:.exe", "3.0:.zip", "2.0:.msi"}
                                << "Setup_Foo_3.0.zip";
        QTest::newRow("equal keeps first")
            << QStringList{"2.0:.exe", "2.00:.msi"} << "Setup_Foo_2.0.exe";
    }

    void latestNameTakesTheGreatestVersionsExtension() {
        QFETCH(QStringList, files);
        QFETCH(QString, latest);
        DownloadableInfo family(QStringLiteral("Setup_Foo_"));
        for (const QString& file : files) {
            family.addVersion(file.section(u':', 0, 0), file.section(u':', 1));
        }
        QCOMPARE(family.getLastVersionName(), latest);
    }

    void familyWithoutVersion() {
        const DownloadableInfo packs(QStringLiteral("Resources/packs"), QStringLiteral(".csv"));
        QCOMPARE(packs.getLastVersionName(), QStringLiteral("Resources/packs.csv"));
        QVERIFY_THROWS_EXCEPTION(RangeError, packs.getLastVersion());
    }

    void lastVersionAvailableIsAbove_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("above");
        QTest::newRow("same") << "1.2.1" << false;
        QTest::newRow("one more part") << "1.2.1.1" << true;
        QTest::newRow("patch") << "1.2.2" << true;
        QTest::newRow("minor") << "1.3" << true;
        QTest::newRow("fewer parts") << "1.2" << false;
        QTest::newRow("older") << "1.1.9" << false;
    }

    void lastVersionAvailableIsAbove() {
        QFETCH(QString, version);
        QFETCH(bool, above);
        DownloadableInfo family(QStringLiteral("Resources/Setup_Torvane_"), QStringLiteral(".exe"));
        family.addVersion(QStringLiteral("1.0"), QStringLiteral(".exe"));
        family.addVersion(version, QStringLiteral(".exe"));
        QCOMPARE(family.lastVersionAvailableIsAbove(), above);
    }
};

QTEST_GUILESS_MAIN(TestVersions)
#include "test_versions.moc"
