#include "catalogue/downloadables.h"
#include "catalogue/packs_file.h"
#include "catalogue/setup_rank.h"
#include "catalogue/software_matcher.h"
#include "catalogue/version_utilities.h"
#include "literal_software_matcher.h"
#include "logging/logger.h"
#include "net/errors.h"

#include <QRandomGenerator>
#include <QTest>

using namespace torvane;

namespace {

Downloadables familiesOf(const QStringList& entries) {
    return getDownloadablesInfo(entries, Logger(QStringLiteral("Torvane")));
}

const QStringList workedExampleEntries{"Resources/packs.csv",
                                       "Resources/Setup_Torvane_1.2.0.exe",
                                       "Resources/Setup_Torvane_1.3.0.exe",
                                       "Setup_Foo_1.9.exe",
                                       "Setup_Foo_1.10.exe",
                                       "Setup_Bar Pro_2.0.msi",
                                       "Notes&Tips.txt"};

PacksFile read(const QString& text, const QStringList& entries = workedExampleEntries) {
    const Downloadables downloadables = familiesOf(entries);
    return readPacksFile(text, entries, downloadables);
}

std::optional<QString> versionedMatch(const QStringList& entries, const QString& name,
                                      const setup_rule::Pc& pc = {}) {
    return SoftwareMatcher(entries, familiesOf(entries), {name}, pc).versionedMatch(name);
}

// The version right after "Setup_" + name + "_" (or name + "_") and an optional "v", read apart
// from the matcher;
// absent when it cannot be read.
std::optional<std::vector<std::int64_t>> versionAfter(const QString& entry, qsizetype start) {
    if (start < entry.size() && (entry[start] == u'v' || entry[start] == u'V')) {
        ++start;
    }
    qsizetype end = start;
    while (end < entry.size() && (entry[end].isDigit() || entry[end] == u'.')) {
        ++end;
    }
    QString version = entry.sliced(start, end - start);
    while (version.endsWith(u'.')) {
        version.chop(1);
    }
    try {
        return VersionUtilities::parse(version);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

QStringList describe(const SoftwareList& softwares) {
    QStringList rows;
    for (const auto& software : softwares) {
        rows << software->toString();
    }
    return rows;
}

} // namespace

class TestPacksFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExample() {
        const PacksFile file = read(QStringLiteral("Software;Base;Dev;Office;Extra\n"
                                                   "Foo;x;;X\n"
                                                   "Bar Pro;;x\n"
                                                   "Notes&Tips.txt [Unversioned];x\n"
                                                   "Baz [beta];x;x\n"));
        QCOMPARE(describe(file.softwares),
                 (QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe') in packs : Base, Office",
                              "'Bar Pro' (Found at 'Setup_Bar Pro_2.0.msi') in packs : Dev",
                              "'Notes&Tips.txt' (Found at 'Notes&Tips.txt') in packs : Base",
                              "'Baz' (Not found) in packs : Base, Dev"}));
        QCOMPARE(file.packNames, (QStringList{"Base", "Dev", "Office", "Extra"}));
        QCOMPARE(getPacks(file.softwares), (QStringList{"Base", "Dev", "Office"}));
        QCOMPARE(getActivatedPacks({"Base", "Dev", "Office"}, {false, true, true, false}),
                 (QStringList{"Dev", "Office"}));
    }

    void linesAndCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("softwares");
        QTest::addColumn<QStringList>("packNames");
        QTest::newRow("only a header") << "S;A;B" << QStringList{} << QStringList{"A", "B"};
        QTest::newRow("crlf and blanks")
            << " S ; A ; B \r\n Foo ; X ;  \r\n"
            << QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe') in packs : A"}
            << QStringList{"A", "B"};
        QTest::newRow("cr only")
            << "S;A\rFoo;x\rBar;x"
            << QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe') in packs : A",
                           "'Bar' (Not found) in packs : A"}
            << QStringList{"A"};
        QTest::newRow("marks that are no marks")
            << "S;A;B;C;D\nFoo;xx;yes;1;-" << QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe')"}
            << QStringList{"A", "B", "C", "D"};
        QTest::newRow("empty line is a nameless software")
            << "S;A\n\nFoo"
            << QStringList{"'' (Not found)", "'Foo' (Found at 'Setup_Foo_1.10.exe')"}
            << QStringList{"A"};
        QTest::newRow("repeated pack name kept once")
            << "S;A;A\nFoo;x;x" << QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe') in packs : A"}
            << QStringList{"A", "A"};
        QTest::newRow("unmarked cell beyond the header")
            << "S;A\nFoo;x;;no" << QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe') in packs : A"}
            << QStringList{"A"};
        QTest::newRow("modifiers")
            << "S\nFoo [Beta] [UNVERSIONED]\nFoo []\nFoo [beta] Bar"
            << QStringList{"'Foo' (Not found)", "'Foo []' (Not found)", "'Foo  Bar' (Not found)"}
            << QStringList{};
        QTest::newRow("one name asked both ways")
            << "S\nFoo\nFoo [unversioned]\nSetup_Foo_1.10.exe [unversioned]\nSetup_Foo_1.10.exe"
            << QStringList{"'Foo' (Found at 'Setup_Foo_1.10.exe')", "'Foo' (Not found)",
                           "'Setup_Foo_1.10.exe' (Found at 'Setup_Foo_1.10.exe')",
                           "'Setup_Foo_1.10.exe' (Not found)"}
            << QStringList{};
    }

    void linesAndCells() {
        QFETCH(QString, text);
        QFETCH(QStringList, softwares);
        QFETCH(QStringList, packNames);
        const PacksFile file = read(text);
        QCOMPARE(describe(file.softwares), softwares);
        QCOMPARE(file.packNames, packNames);
    }

    void emptyFileHasNoHeader() {
        const PacksFile file = read(QString());
        QVERIFY(!file.packNames);
        QVERIFY(file.softwares.empty());
    }

    void markBeyondTheHeaderIsARangeError() {
        QVERIFY_THROWS_EXCEPTION(RangeError, read(QStringLiteral("S;A;B\nFoo;x;x;x\n")));
    }

    // A file past the bounds is refused as a whole, with the reason, before it costs more than a
    // small multiple of its size; one at the bounds is read.
    void bounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const auto rows = [](qsizetype count) {
            return QStringLiteral("S;A\n") + QStringLiteral("a;x\n").repeated(count);
        };
        const auto columns = [](qsizetype count) {
            return QStringLiteral("S") + QStringLiteral(";A").repeated(count) +
                   QStringLiteral("\nFoo") + QStringLiteral(";x").repeated(count);
        };
        QTest::newRow("software lines at the bound") << rows(maxPacksFileSoftwares) << QString();
        QTest::newRow("one software line too many")
            << rows(maxPacksFileSoftwares + 1)
            << QStringLiteral("Packs file, line 10002: more than the 10000 software lines");
        QTest::newRow("one line too many, left empty")
            << rows(maxPacksFileSoftwares) + u'\n' << QStringLiteral("line 10002");
        QTest::newRow("pack columns at the bound") << columns(maxPacksFileColumns) << QString();
        QTest::newRow("one pack column too many")
            << columns(maxPacksFileColumns + 1)
            << QStringLiteral("Packs file: 1001 pack columns, more than the 1000");
    }

    void bounds() {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        try {
            const PacksFile file = read(text);
            QVERIFY2(refusal.isEmpty(), "read a file past the bounds");
            QVERIFY(!file.softwares.empty());
        } catch (const RangeError& error) {
            QVERIFY2(!refusal.isEmpty() && error.message().contains(refusal),
                     qPrintable(error.message()));
        }
    }

    void packsSortByCharacterCodes() {
        const PacksFile file = read(QStringLiteral("S;alpha;Zeta;beta\nFoo;x;x;x\nBar;;x"));
        QCOMPARE(getPacks(file.softwares), (QStringList{"Zeta", "alpha", "beta"}));
    }

    void versionedMatching_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("indexPath"); // empty: not found
        QTest::newRow("Setup_ first whatever the versions")
            << QStringList{"Foo_2.0.zip", "Setup_Foo_1.10.exe"} << "Foo"
            << "Setup_Foo_1.10.exe";
        QTest::newRow("Setup_ first whatever the order")
            << QStringList{"Foo_1.0_abcde.exe", "Setup_Foo_1.0.exe"} << "Foo"
            << "Setup_Foo_1.0.exe";
        QTest::newRow("other word after the name") << QStringList{"Setup_Foo_Lite_1.0.exe"} << "Foo"
                                                   << "";
        QTest::newRow("v before the version") << QStringList{"Setup_Foo_v1.0.exe"} << "Foo"
                                              << "Setup_Foo_v1.0.exe";
        QTest::newRow("another letter before the version")
            << QStringList{"Setup_Foo_x1.0.exe", "Setup_Foo_vv1.0.exe"} << "Foo"
            << "";
        QTest::newRow("letter case aside") << QStringList{"setup_Foo_1.0.exe"} << "FOO"
                                           << "setup_Foo_1.0.exe";
        QTest::newRow("only at the root") << QStringList{"Resources/Setup_Foo_1.0.exe"} << "Foo"
                                          << "";
        QTest::newRow("no family: no extension") << QStringList{"Setup_Foo_1."} << "Foo"
                                                 << "";
        QTest::newRow("no family: unreadable version")
            << QStringList{"Setup_Foo_1.0_2..3.exe", "Setup_Foo_0.9.exe"} << "Foo"
            << "Setup_Foo_0.9.exe";
        QTest::newRow("pattern characters are literal")
            << QStringList{"Setup_Foo+ (x64)_2.1.exe", "Setup_Fooo (x64)_2.1.exe"} << "Foo+ (x64)"
            << "Setup_Foo+ (x64)_2.1.exe";
        QTest::newRow("dot in the name is literal")
            << QStringList{"Setup_NotepadX_8.6.exe"} << "Notepad."
            << "";
        QTest::newRow("underscore in the name")
            << QStringList{"Setup_Foo_1_3.0.exe", "Setup_Foo_1_2.0.exe"} << "Foo_1"
            << "Setup_Foo_1_3.0.exe";
        QTest::newRow("a name that is another's version")
            << QStringList{"Setup_Foo_1.0_2.0.exe", "Setup_Foo_1.5.exe"} << "Foo"
            << "Setup_Foo_1.5.exe";
        QTest::newRow("an unreadable version ranks last")
            << QStringList{"Setup_Foo_1..2_x64.exe", "Setup_Foo_0.1_x86.exe"} << "Foo"
            << "Setup_Foo_0.1_x86.exe";
    }

    void versionedMatching() {
        QFETCH(QStringList, entries);
        QFETCH(QString, name);
        QFETCH(QString, indexPath);
        const std::optional<QString> found = versionedMatch(entries, name);
        QCOMPARE(found.value_or(QString()), indexPath);
        QCOMPARE(found, literalVersionedMatch(entries, name));
    }

    // Setups named as vendors name them, each row a folder of the index and the setup a user
    // expects: the greatest version, then the PC's own architecture.
    void vendorNames_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("indexPath");
        QTest::newRow("architecture after the version")
            << QStringList{"Setup_7-Zip_22.01_x64.exe", "Setup_7-Zip_23.01_x64.exe",
                           "Setup_7-Zip_23.01_x86.exe"}
            << "7-Zip"
            << "Setup_7-Zip_23.01_x64.exe";
        QTest::newRow("x86 listed first")
            << QStringList{"Setup_7-Zip_23.01_x86.exe", "Setup_7-Zip_23.01_x64.exe"} << "7-Zip"
            << "Setup_7-Zip_23.01_x64.exe";
        QTest::newRow("language after the version")
            << QStringList{"Setup_Firefox_120.0.1_fr.exe", "Setup_Firefox_121.0_fr.exe"}
            << "Firefox"
            << "Setup_Firefox_121.0_fr.exe";
        QTest::newRow("a major version of two digits")
            << QStringList{"Setup_Java_8.0.391_x64.exe", "Setup_Java_21.0.1_x64.exe"} << "Java"
            << "Setup_Java_21.0.1_x64.exe";
        QTest::newRow("bitness after a dash")
            << QStringList{"Setup_Git_2.43.0-64-bit.exe", "Setup_Git_2.44.0-64-bit.exe",
                           "Setup_Git_2.44.0-32-bit.exe"}
            << "Git"
            << "Setup_Git_2.44.0-64-bit.exe";
        QTest::newRow("ARM only when nothing else")
            << QStringList{"Setup_Bar_2.0.exe", "Setup_Bar_2.0_arm64.exe"} << "Bar"
            << "Setup_Bar_2.0.exe";
        QTest::newRow("32-bit before ARM")
            << QStringList{"Setup_Bar_2.0_ARM64.exe", "Setup_Bar_2.0_win32.exe"} << "Bar"
            << "Setup_Bar_2.0_win32.exe";
        QTest::newRow("a named x64 before none named")
            << QStringList{"Setup_Bar_2.0.msi", "Setup_Bar_2.0_amd64.msi"} << "Bar"
            << "Setup_Bar_2.0_amd64.msi";
        QTest::newRow("x86_64 is not x86")
            << QStringList{"Setup_Bar_2.0_i686.exe", "Setup_Bar_2.0_x86_64.exe"} << "Bar"
            << "Setup_Bar_2.0_x86_64.exe";
        QTest::newRow("arm inside a word is no architecture")
            << QStringList{"Setup_Bar_2.0_x86.exe", "Setup_Bar_2.0_pharma.exe"} << "Bar"
            << "Setup_Bar_2.0_pharma.exe";
        QTest::newRow("a newer ARM setup, which an x64 PC cannot run")
            << QStringList{"Setup_Bar_2.0_x64.exe", "Setup_Bar_2.1_arm64.exe"} << "Bar"
            << "Setup_Bar_2.0_x64.exe";
        QTest::newRow("a build number")
            << QStringList{"Setup_Zoom_5.17.5.2543_x64.msi", "Setup_Zoom_5.17.11.3835_x64.msi",
                           "Setup_Zoom_5.9.7.3000_x64.msi"}
            << "Zoom"
            << "Setup_Zoom_5.17.11.3835_x64.msi";
        QTest::newRow("a year as the first part")
            << QStringList{"Setup_Office_2021.16.0_x64.exe", "Setup_Office_2019.16.5_x64.exe"}
            << "Office"
            << "Setup_Office_2021.16.0_x64.exe";
        QTest::newRow("a release before a beta of a greater version")
            << QStringList{"Setup_Foo_1.9.exe", "Setup_Foo_2.0_beta.exe"} << "Foo"
            << "Setup_Foo_1.9.exe";
        QTest::newRow(".msi beside .exe at one version: the first by name, not by listing")
            << QStringList{"Setup_Foo_2.0_x64.msi", "Setup_Foo_2.0_x64.exe"} << "Foo"
            << "Setup_Foo_2.0_x64.exe";
        QTest::newRow("two languages at one version: the longer name")
            << QStringList{"Setup_Firefox_121.0_fr.exe", "Setup_Firefox_121.0_en-US.exe"}
            << "Firefox"
            << "Setup_Firefox_121.0_en-US.exe";
        QTest::newRow("plain versions as the families give them")
            << QStringList{"Setup_Foo_1.9.exe", "Setup_Foo_1.10.exe", "Setup_Foo_1.2.exe"} << "Foo"
            << "Setup_Foo_1.10.exe";
        // A file named as another with an extension more is about it (its signature, its
        // checksum), whichever is listed first.
        QTest::newRow("signature and checksum beside the setup")
            << QStringList{"Setup_Foo_2.0_x64.exe.sha256", "Setup_Foo_2.0_x64.exe",
                           "Setup_Foo_2.0_x64.exe.sig", "Setup_Foo_1.9_x64.exe"}
            << "Foo"
            << "Setup_Foo_2.0_x64.exe";
        QTest::newRow("signature of a setup of another version")
            << QStringList{"Setup_Foo_2.1_x64.msi.asc", "Setup_Foo_2.1_x64.msi",
                           "Setup_Foo_2.0_x64.msi", "Setup_Foo_2.0_x64.msi.asc"}
            << "Foo"
            << "Setup_Foo_2.1_x64.msi";
        QTest::newRow("a setup whose name holds another's, with more than an extension")
            << QStringList{"Setup_Foo_2.0.exe", "Setup_Foo_2.0.exe_x64.exe"} << "Foo"
            << "Setup_Foo_2.0.exe_x64.exe";
        QTest::newRow("an archive alone, though named as a setup and an extension")
            << QStringList{"Foo_3.1.exe.zip", "Foo_3.0.exe"} << "Foo"
            << "Foo_3.1.exe.zip";
    }

    void vendorNames() {
        QFETCH(QStringList, entries);
        QFETCH(QString, name);
        QFETCH(QString, indexPath);
        QCOMPARE(versionedMatch(entries, name).value_or(QString()), indexPath);
        QCOMPARE(literalVersionedMatch(entries, name).value_or(QString()), indexPath);
        QCOMPARE(rankSetups(entries, name, {}).front().fileName, indexPath);
    }

    // On random indexes the matcher gives what trying both patterns on every entry gives, and
    // the setup it chooses never has a version below another candidate matched the same way that
    // the PC (x64) runs as well.
    void matchingAgreesWithThePatternsAndPrefersTheGreatestVersion() {
        QRandomGenerator random(42);
        const QStringList words{"Foo", "Foo_1", "Bar", "Setup", "Setup_Foo", "", "1", "A.B"};
        const auto pick = [&](const QStringList& list) {
            return list[random.bounded(static_cast<int>(list.size()))];
        };
        QStringList entries;
        for (int i = 0; i < 2000; ++i) {
            QString name = pick({"", "Setup_", "Setup_Setup_", "x"}) + pick(words) +
                           pick({"", "_", "__"}) + pick(words);
            QString version = QString::number(random.bounded(20));
            for (int parts = random.bounded(3); parts > 0; --parts) {
                version += QLatin1Char('.') + QString::number(random.bounded(20));
            }
            entries << name + pick({"_", "", "_v"}) + version +
                           pick({".exe", ".msi", "_x64.exe", "_x86.exe", "_arm64.exe", "_fr.exe",
                                 "-64-bit.exe", "_1.2_x64.exe", "..exe"});
        }
        const Downloadables downloadables = familiesOf(entries);
        QStringList names;
        for (const QString& a : words) {
            for (const QString& b : words) {
                names << a + b << a + u'_' + b;
            }
        }
        const SoftwareMatcher matcher(entries, downloadables, names, {});
        int found = 0;
        for (const QString& name : names) {
            const auto expected = literalVersionedMatch(entries, name);
            QCOMPARE(matcher.versionedMatch(name), expected);
            if (!expected) {
                continue;
            }
            ++found;
            const QString setupPrefix = QStringLiteral("Setup_") + name + u'_';
            const bool prefixed = expected->startsWith(setupPrefix);
            const qsizetype start = prefixed ? setupPrefix.size() : name.size() + 1;
            const auto chosen = versionAfter(*expected, start);
            for (const QString& entry : entries) {
                if (entry.startsWith(setupPrefix) != prefixed ||
                    entry.contains(u"_arm64") != expected->contains(u"_arm64") ||
                    literalVersionedMatch({entry}, name) != entry) {
                    continue;
                }
                const auto other = versionAfter(entry, start);
                QVERIFY2(!other ||
                             (chosen && VersionUtilities::compareParsed(*chosen, *other) >= 0),
                         qPrintable(name + u' ' + *expected + u' ' + entry));
            }
        }
        QVERIFY(found > 20);
    }
};

QTEST_GUILESS_MAIN(TestPacksFile)
#include "test_packs_file.moc"
