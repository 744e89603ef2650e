/*
 * Checks what is decided about a setup when its software may already be on the PC, from recorded
 * Uninstall entries and recorded Windows Installer answers instead of a live registry. The tests
 * go from the parts (words of a name, order of versions, the "Installed as" cell, the setup's file
 * name) to decide(), then to what is made of a decision: log lines, the check after an install and
 * the JSON report. Where a slot has a twin ending in _data, Qt Test runs that twin first and then
 * the slot once per row, and QFETCH reads the cells by column name. The entries are one shared
 * constant, so the tests do not depend on their order, but a changed entry can alter the expected
 * texts of several of them.
 */
#include "install_all/detection_lines.h"
#include "install_all/exit_codes.h"
#include "install_all/install_decision.h"
#include "install_all/installed_as.h"
#include "install_all/program_name.h"
#include "install_all/program_version.h"
#include "install_all/run_report.h"
#include "install_all/setup_identity.h"
#include "install_all/uninstall_entry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

using namespace torvane::install_all;
using torvane::setup_rule::Architecture;

namespace {

// These are plain char pointers. Comparing one with a std::string compares the characters, as
// RecordedProducts does, but comparing two of them with == would compare addresses.
constexpr auto fooProduct = "{5E0C2D5B-3F0E-4F6B-9C4E-1A2B3C4D5E6F}";
constexpr auto fooUpgrade = "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}";
// RecordedProducts knows this code neither as a ProductCode nor as an UpgradeCode, so rows use it
// in both places for a lookup that finds nothing.
constexpr auto otherProduct = "{11111111-2222-4333-8444-555555555555}";

// The Uninstall entries of a PC, as recorded on Windows: names with versions, architectures and
// brackets, one software in two views, one without a version, one that only starts like another.
const UninstallEntries recordedEntries{
    {RegistryView::machine64, "7-Zip", "7-Zip 24.08 (x64)", "24.08", false},
    {RegistryView::machine32, "7-Zip", "7-Zip 23.01", "23.01", false},
    {RegistryView::machine64, "Mozilla Firefox 121.0 (x64 fr)", "Mozilla Firefox (x64 fr)", "121.0",
     false},
    {RegistryView::machine64, "Git_is1", "Git", "2.44.0", false},
    {RegistryView::user, "GitHubDesktop", "GitHub Desktop", "3.3.8", false},
    {RegistryView::machine64, "Notepad++", "Notepad++ (64-bit x64)", "8.6", false},
    {RegistryView::user, "ZoomUMX", "Zoom Workplace (64-bit)", "5.17.5 (2543)", false},
    {RegistryView::machine64, "Paint.NET", "paint.net", "", false},
    {RegistryView::machine64, "Foo", "Foo 1.2", "1.2", false},
    {RegistryView::user, "Foo (user)", "Foo 1.4 [per user]", "1.4", false},
    {RegistryView::machine64, fooProduct, "Torvane Test Foo", "1.1.0", true},
    {RegistryView::machine64, "Microsoft Visual C++ 2015-2022 Redistributable (x64)",
     "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.38.33135", "14.38.33135.0", false},
};

// What Windows Installer said on that PC: Torvane Test Foo, of its UpgradeCode.
class RecordedProducts : public InstalledProducts {
public:
    // The match is exact, braces and letter case included: the same code in lower case gets
    // nullopt here. Rows that expect a hit therefore use the constants above.
    std::optional<InstalledProduct> installed(const std::string& productCode) const override {
        if (productCode == fooProduct) {
            return m_foo;
        }
        return std::nullopt;
    }
    // One UpgradeCode can belong to several installed products, hence a vector. An unknown code
    // gives an empty one, not an error.
    std::vector<InstalledProduct> related(const std::string& upgradeCode) const override {
        if (upgradeCode == fooUpgrade) {
            return {m_foo};
        }
        return {};
    }

private:
    // The same name and version as the fooProduct entry in recordedEntries. Both describe one
    // installation, so change them together.
    InstalledProduct m_foo{fooProduct, "Torvane Test Foo", "1.1.0"};
};

// "already 24.08 <- 7-Zip 24.08 (x64) 24.08, HKLM 64-bit", "upgrade 23.01 <- ...",
// "install: not found".
QString decisionText(const Decision& decision) {
    // Stays empty until a verdict sets it. The switches have no default label, so a compiler can
    // warn of an enumerator without a case; one that slipped through would give a text beginning
    // with a space, which matches no row.
    QString text;
    switch (decision.verdict) {
    case Verdict::alreadyInstalled:
        text = "already";
        break;
    case Verdict::newerInstalled:
        text = "newer";
        break;
    case Verdict::upgrade:
        text = "upgrade";
        break;
    // The reason takes the place of the version here, and each case returns at once, so the common
    // ending below serves just the three other verdicts.
    case Verdict::install:
        switch (decision.reason) {
        // This case and notFound return without reading decision.found, as neither has a program
        // to describe.
        case InstallReason::alwaysAsked:
            return "install: always";
        case InstallReason::notFound:
            return "install: not found";
        case InstallReason::foundWithoutVersion:
            return "install: no version <- " + QString::fromStdString(describe(decision.found));
        case InstallReason::setupWithoutVersion:
            return "install: setup without version <- " +
                   QString::fromStdString(describe(decision.found));
        }
    }
    // The version shows twice: once as the one the verdict rests on, once inside the description.
    // For Git 2.45.1 over 2.44.0 this gives "upgrade 2.44.0 <- Git 2.44.0, HKLM 64-bit".
    return text + " " + QString::fromStdString(decision.found.version) + " <- " +
           QString::fromStdString(describe(decision.found));
}

// Turns a row's cell into the enum. Any other text, empty or misspelt, becomes unnamed and does
// not fail the test, so a typing error in a row shows only through a different decision.
Architecture architectureOf(const QString& name) {
    if (name == "x64") {
        return Architecture::x64;
    }
    if (name == "x86") {
        return Architecture::x86;
    }
    return name == "arm" ? Architecture::arm : Architecture::unnamed;
}

} // namespace

// Has no fields and no init or cleanup slots, so a single test can be run by its name without the
// others.
class TestInstalledDetection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected words are in lower case and in the order of the name, since isProgramOf()
    // depends on how a name begins.
    void programWords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("version and bracketed architecture")
            << "7-Zip 24.08 (x64)" << QStringList{"7-zip"};
        QTest::newRow("letter case, architecture and language in brackets")
            << "Mozilla Firefox (x64 fr)" << QStringList{"mozilla", "firefox"};
        // Outside brackets too, "64-bit", "fr-FR" and "English" count as architecture or language
        // and drop out.
        QTest::newRow("architecture and language words of their own")
            << "Adobe Acrobat Reader 64-bit fr-FR English"
            << QStringList{"adobe", "acrobat", "reader"};
        // Three pieces go: the years "2015-2022", the lone dash and "14.38.33135". "c++" keeps its
        // signs, otherwise it would shrink to a bare "c".
        QTest::newRow("years, a dash and a version after it")
            << "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.38.33135"
            << QStringList{"microsoft", "visual", "c++", "redistributable"};
        QTest::newRow("a v before the version, a build in square brackets")
            << "KeePass v2.56 [build 1234]" << QStringList{"keepass"};
        // The counterpart of the years above: "2015-2022" has digits on both sides of its hyphen
        // and drops out, while "7-Zip" has letters after it and stays one word.
        QTest::newRow("a name that starts with a digit is no version")
            << "7-Zip" << QStringList{"7-zip"};
        QTest::newRow("dots inside a word") << "paint.net 5.0.12" << QStringList{"paint.net"};
        // Underscores part words as blanks do, because a setup's file name is written with them.
        QTest::newRow("a file name's software")
            << "visual_studio_code" << QStringList{"visual", "studio", "code"};
        QTest::newRow("an unclosed bracket runs to the end") << "Foo (beta" << QStringList{"foo"};
        QTest::newRow("a word only of an architecture") << "x64" << QStringList{};
    }

    void programWords() {
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QStringList found;
        // The full name is needed: inside the class, programWords alone means this slot, which
        // hides the function and takes no argument. The same holds for isProgramOf,
        // identityFromName and changedEntries further down.
        for (const std::string& word : torvane::install_all::programWords(name.toStdString())) {
            found << QString::fromStdString(word);
        }
        QCOMPARE(found, words);
    }

    // The two names are not interchangeable: the words of software must be the first words of
    // displayName, and displayName may go on after them.
    void isProgramOf_data() {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("software");
        QTest::addColumn<bool>("matches");
        QTest::newRow("a version and an architecture after the name") << "7-Zip 24.08 (x64)"
                                                                      << "7-Zip" << true;
        QTest::newRow("letter case aside") << "VLC media player"
                                           << "vlc" << true;
        // Compared as text, "GitHub Desktop" does begin with "Git". Compared by words, "github" is
        // not "git", so there is no match.
        QTest::newRow("whole words only: GitHub is not Git") << "GitHub Desktop"
                                                             << "Git" << false;
        QTest::newRow("the beginning only") << "Mozilla Firefox (x64 fr)"
                                            << "Firefox" << false;
        // Both sides are reduced to words first: "Notepad++ (64-bit x64)" and "Notepad++ 8 x64"
        // each leave just "notepad++".
        QTest::newRow("the software's own version and architecture aside")
            << "Notepad++ (64-bit x64)"
            << "Notepad++ 8 x64" << true;
        QTest::newRow("a longer software name than the program's") << "Foo"
                                                                   << "Foo Bar" << false;
        // "x64" leaves an empty list of words, and an empty list is the beginning of every list.
        // Without a rule of its own, such a software would match every program on the PC.
        QTest::newRow("a software that leaves no word") << "x64 Tools"
                                                        << "x64" << false;
    }

    void isProgramOf() {
        QFETCH(QString, displayName);
        QFETCH(QString, software);
        QFETCH(bool, matches);
        QCOMPARE(
            torvane::install_all::isProgramOf(displayName.toStdString(), software.toStdString()),
            matches);
    }

    // The order is seen from a: 1 when a is the higher version, 0 when both count as equal.
    void compareVersions_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("windowsInstaller");
        QTest::addColumn<int>("order");
        // As numbers, 10 is above 9; as text, "1.10" would sort before "1.9".
        QTest::newRow("numbers, not texts") << "1.10"
                                            << "1.9" << false << 1;
        QTest::newRow("trailing zeros aside") << "8.6.0"
                                              << "8.6" << false << 0;
        // This row and the next compare the same two versions and differ only in the flag: the
        // fourth field, 7, decides here and is ignored there, since Windows Installer compares
        // three fields.
        QTest::newRow("a fourth field counts outside Windows Installer") << "1.1.0.7"
                                                                         << "1.1.0" << false << 1;
        QTest::newRow("Windows Installer: three fields") << "1.1.0.7"
                                                         << "1.1.0" << true << 0;
        // Cut to three fields this is 1.1.1 against 1.1.0, so the 9 in the fourth field of the
        // lower version changes nothing.
        QTest::newRow("Windows Installer: the third field counts") << "1.1.1"
                                                                   << "1.1.0.9" << true << 1;
        QTest::newRow("a build in brackets after the version") << "5.17.5 (2543)"
                                                               << "5.17.5" << false << 0;
        QTest::newRow("a v before it") << "v2.0"
                                       << "1.9" << false << 1;
    }

    void compareVersions() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, windowsInstaller);
        QFETCH(int, order);
        const auto first = readProgramVersion(a.toStdString());
        const auto second = readProgramVersion(b.toStdString());
        // Has to come before the comparison: QVERIFY leaves the slot when a version could not be
        // read, so an empty result is never dereferenced below.
        QVERIFY(first && second);
        // Compared with the exact number, so a result of 2 for "higher" would fail; the function
        // has to return 1.
        QCOMPARE(compareProgramVersions(*first, *second, windowsInstaller), order);
    }

    void versionsThatCannotBeRead_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "latest";
        // A version has to begin with a digit, or with a v before it as in "v2.0" above; a leading
        // dot is not taken as "0.5".
        QTest::newRow("a dot first") << ".5";
    }

    void versionsThatCannotBeRead() {
        QFETCH(QString, text);
        QVERIFY(!readProgramVersion(text.toStdString()));
    }

    void installedAs_data() {
        QTest::addColumn<QString>("cell");
        // The kind travels as an int, which Qt Test can store and print as it is, without the enum
        // being made known to Qt.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        using Kind = InstalledAs::Kind;
        QTest::newRow("empty") << "" << int(Kind::detect) << "";
        QTest::newRow("blanks") << "  " << int(Kind::detect) << "";
        QTest::newRow("a dash") << " - " << int(Kind::alwaysInstall) << "";
        QTest::newRow("a GUID") << fooUpgrade << int(Kind::windowsInstallerCode) << fooUpgrade;
        // The value keeps the letter case of the cell. Reading only sorts the cell into a kind; it
        // does not bring a code into one form.
        QTest::newRow("a GUID in lower case")
            << "{0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9}" << int(Kind::windowsInstallerCode)
            << "{0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9}";
        // The braces make the difference: without them the same digits are taken as the beginning
        // of a program's name.
        QTest::newRow("a GUID without braces is a name")
            << "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9" << int(Kind::displayNameStart)
            << "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9";
        // Blanks go at both ends, and the one between the two words stays.
        QTest::newRow("a name's beginning, trimmed")
            << " Mozilla Firefox " << int(Kind::displayNameStart) << "Mozilla Firefox";
    }

    void installedAs() {
        QFETCH(QString, cell);
        QFETCH(int, kind);
        QFETCH(QString, value);
        const InstalledAs read = readInstalledAs(cell.toStdString());
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(QString::fromStdString(read.value), value);
    }

    // The cells are matched to the columns by position, and all seven are texts. Two swapped cells
    // would still be accepted and show only as an unexpected decision, so keep to the order
    // software, version, architecture, ProductCode, UpgradeCode, "Installed as", decision.
    void decision_data() {
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("productCode");
        QTest::addColumn<QString>("upgradeCode");
        QTest::addColumn<QString>("installedAs");
        QTest::addColumn<QString>("decision");
        // Two entries begin with "7-Zip", 24.08 and 23.01. Judged by the lower one, the same setup
        // would come out as an upgrade.
        QTest::newRow("the same version: the highest of two entries")
            << "7-Zip"
            << "24.08"
            << "x64"
            << ""
            << ""
            << ""
            << "already 24.08 <- 7-Zip 24.08 (x64) 24.08, HKLM 64-bit";
        // The entry 24.08 names x64, so it does not count for an x86 setup. That leaves 23.01,
        // which is below 24.08, hence an upgrade.
        QTest::newRow("x86: the x64 entry is not its own")
            << "7-Zip"
            << "24.08"
            << "x86"
            << ""
            << ""
            << ""
            << "upgrade 23.01 <- 7-Zip 23.01 23.01, HKLM 32-bit";
        // Without an architecture, the x64 entry stays in the running: 24.08 is above 22.01.
        QTest::newRow("older than the installed one: never a downgrade")
            << "7-Zip"
            << "22.01"
            << ""
            << ""
            << ""
            << ""
            << "newer 24.08 <- 7-Zip 24.08 (x64) 24.08, HKLM 64-bit";
        QTest::newRow("Git is not GitHub Desktop") << "Git"
                                                   << "2.45.1"
                                                   << "x64"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "upgrade 2.44.0 <- Git 2.44.0, HKLM 64-bit";
        QTest::newRow("trailing zeros aside") << "Notepad++"
                                              << "8.6.0"
                                              << "x64"
                                              << ""
                                              << ""
                                              << ""
                                              << "already 8.6 <- Notepad++ (64-bit x64) 8.6, "
                                                 "HKLM 64-bit";
        // The bracketed build is left out of the comparison, so 5.17.5 equals "5.17.5 (2543)", yet
        // the text shows the entry's version as it was recorded.
        QTest::newRow("a build after the entry's version")
            << "Zoom"
            << "5.17.5"
            << "x64"
            << ""
            << ""
            << ""
            << "already 5.17.5 (2543) <- Zoom Workplace (64-bit) 5.17.5 (2543), HKCU";
        // The setup's 1.3 lies between the entries 1.2 and 1.4. Looking at 1.2 alone would give an
        // upgrade and put an older version over 1.4. "Torvane Test Foo" takes no part, as its name
        // begins otherwise.
        QTest::newRow("two entries of one software: the highest, in HKCU")
            << "Foo"
            << "1.3"
            << ""
            << ""
            << ""
            << ""
            << "newer 1.4 <- Foo 1.4 [per user] 1.4, HKCU";
        // The program is found, but there is nothing to compare 5.0.12 with, so the setup is
        // installed and the reason tells this case from "not found".
        QTest::newRow("an entry without a version")
            << "paint.net"
            << "5.0.12"
            << ""
            << ""
            << ""
            << ""
            << "install: no version <- paint.net, HKLM 64-bit";
        QTest::newRow("a setup without a version")
            << "Git"
            << ""
            << ""
            << ""
            << ""
            << ""
            << "install: setup without version <- Git 2.44.0, HKLM 64-bit";
        QTest::newRow("nothing of it") << "Inkscape"
                                       << "1.3.2"
                                       << "x64"
                                       << ""
                                       << ""
                                       << ""
                                       << "install: not found";
        QTest::newRow("the name begins otherwise") << "Firefox"
                                                   << "121.0"
                                                   << "x64"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "install: not found";
        // The cell replaces the software's name in the search. "Firefox" alone finds nothing, as
        // the row before shows, while "mozilla firefox" matches with letter case aside.
        QTest::newRow("the administrator's DisplayName beginning")
            << "Firefox"
            << "121.0"
            << "x64"
            << ""
            << ""
            << "mozilla firefox"
            << "already 121.0 <- Mozilla Firefox (x64 fr) 121.0, HKLM 64-bit";
        // Software, version and architecture are those of the first row, which ends in "already
        // 24.08"; the dash alone turns that into an install.
        QTest::newRow("the administrator's -: always installed") << "7-Zip"
                                                                 << "24.08"
                                                                 << "x64"
                                                                 << ""
                                                                 << ""
                                                                 << "-"
                                                                 << "install: always";
        // The code comes from the cell, not from the setup, whose own two codes are empty. The
        // QString around fooProduct is needed for the + signs: two plain char pointers cannot be
        // added.
        QTest::newRow("the administrator's UpgradeCode for a setup that is no MSI")
            << "Foo Tools"
            << "1.2"
            << ""
            << ""
            << "" << fooUpgrade
            << "upgrade 1.1.0 <- Windows Installer " + QString(fooProduct) +
                   " Torvane Test Foo 1.1.0";
        // The cell does not say which sort of code it holds: a ProductCode is found there as well
        // as the UpgradeCode of the row before.
        QTest::newRow("the administrator's ProductCode")
            << "Foo Tools"
            << "1.1.0"
            << ""
            << ""
            << "" << fooProduct
            << "already 1.1.0 <- Windows Installer " + QString(fooProduct) +
                   " Torvane Test Foo 1.1.0";
        // There is no falling back to the name when the administrator gave a code: 7-Zip 24.08 is
        // in the entries, and the answer is still "not found". The last row shows the opposite for
        // the setup's own codes.
        QTest::newRow("the administrator's code that nothing has")
            << "7-Zip"
            << "24.08"
            << "x64"
            << ""
            << "" << otherProduct << "install: not found";
        // The setup's own codes go before its name. By name, "Foo" would meet the entry 1.4 and
        // come out as "newer"; by its ProductCode it is the installed 1.1.0.
        QTest::newRow("an MSI whose ProductCode is installed")
            << "Foo"
            << "1.1.0"
            << "" << fooProduct << fooUpgrade << ""
            << "already 1.1.0 <- Windows Installer " + QString(fooProduct) +
                   " Torvane Test Foo 1.1.0";
        QTest::newRow("an MSI of the same UpgradeCode, the same three fields")
            << "Foo"
            << "1.1.0.7"
            << "" << otherProduct << fooUpgrade << ""
            << "already 1.1.0 <- Windows Installer " + QString(fooProduct) +
                   " Torvane Test Foo 1.1.0";
        QTest::newRow("an MSI that upgrades (major upgrade)")
            << "Foo"
            << "2.0.0"
            << "" << otherProduct << fooUpgrade << ""
            << "upgrade 1.1.0 <- Windows Installer " + QString(fooProduct) +
                   " Torvane Test Foo 1.1.0";
        QTest::newRow("an older MSI of the same UpgradeCode")
            << "Foo"
            << "1.0.0"
            << "" << otherProduct << fooUpgrade << ""
            << "newer 1.1.0 <- Windows Installer " + QString(fooProduct) +
                   " Torvane Test Foo 1.1.0";
        QTest::newRow("an MSI Windows Installer knows nothing of: by its name")
            << "7-Zip"
            << "24.08.00.0"
            << "x64" << otherProduct << otherProduct << ""
            << "already 24.08 <- 7-Zip 24.08 (x64) 24.08, HKLM 64-bit";
    }

    void decision() {
        QFETCH(QString, software);
        QFETCH(QString, version);
        QFETCH(QString, architecture);
        QFETCH(QString, productCode);
        QFETCH(QString, upgradeCode);
        QFETCH(QString, installedAs);
        QFETCH(QString, decision);
        // Filled by position: software, version, architecture, ProductCode, UpgradeCode. The last
        // two are both strings, so swapping them would still compile.
        const SetupIdentity setup{software.toStdString(), version.toStdString(),
                                  architectureOf(architecture), productCode.toStdString(),
                                  upgradeCode.toStdString()};
        // The temporary RecordedProducts is gone at the end of this statement, while the decision
        // is read on the next one. A Decision must therefore not refer to anything inside the
        // products it was made from.
        const Decision made = decide(setup, readInstalledAs(installedAs.toStdString()),
                                     recordedEntries, RecordedProducts());
        QCOMPARE(decisionText(made), decision);
    }

    void nothingInstalled() {
        const SetupIdentity setup{"7-Zip", "24.08", Architecture::x64, "", ""};
        // The first empty braces are a default InstalledAs, which must not mean "always install",
        // or the text would be "install: always". The second are a PC without any entry.
        QCOMPARE(decisionText(decide(setup, {}, {}, RecordedProducts())),
                 QString("install: not found"));
    }

    // After an install: listed at its version or above, or not.
    void listedAfterInstall_data() {
        // Here recordedEntries plays the PC after the setup has run, and listed says whether the
        // entries bear out the install.
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("installedAs");
        QTest::addColumn<bool>("listed");
        QTest::newRow("at its version") << "7-Zip"
                                        << "24.08"
                                        << "" << true;
        QTest::newRow("a newer one") << "7-Zip"
                                     << "24.07"
                                     << "" << true;
        // Against 24.08 this decision is an upgrade, which after the install means that the old
        // version is still the one listed.
        QTest::newRow("still the older one") << "7-Zip"
                                             << "24.09"
                                             << "" << false;
        QTest::newRow("no entry") << "Inkscape"
                                  << "1.3.2"
                                  << "" << false;
        // This row and the next both end in the verdict install, so the verdict alone is not
        // enough: an entry without a version proves nothing about 5.0, whereas a setup without a
        // version is content with any entry found.
        QTest::newRow("an entry without a version") << "paint.net"
                                                    << "5.0"
                                                    << "" << false;
        QTest::newRow("its version unknown, an entry found") << "Git"
                                                             << ""
                                                             << "" << true;
        // Counts as listed although there is no entry for Inkscape, because the dash switches the
        // check off.
        QTest::newRow("the administrator asks for no check") << "Inkscape"
                                                             << "1.3.2"
                                                             << "-" << true;
    }

    void listedAfterInstall() {
        QFETCH(QString, software);
        QFETCH(QString, version);
        QFETCH(QString, installedAs);
        QFETCH(bool, listed);
        // Without an architecture or codes, only the name, the version and the cell can decide.
        const SetupIdentity setup{software.toStdString(), version.toStdString(),
                                  Architecture::unnamed, "", ""};
        QCOMPARE(listsInstalled(decide(setup, readInstalledAs(installedAs.toStdString()),
                                       recordedEntries, RecordedProducts())),
                 listed);
    }

    void identityFromName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kitSoftware");
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("architecture");
        QTest::newRow("Setup_, version and architecture") << "Setup_7-Zip_24.08_x64.exe"
                                                          << ""
                                                          << "7-Zip"
                                                          << "24.08"
                                                          << "x64";
        // The name given by the kit wins over the one in the file name, but version and
        // architecture are still read from the file name.
        QTest::newRow("the kit's software") << "Setup_7-Zip_24.08_x86.exe"
                                            << "7-Zip Tools"
                                            << "7-Zip Tools"
                                            << "24.08"
                                            << "x86";
        // The "fr" ends up neither in the software nor in the architecture, which stays unnamed.
        QTest::newRow("no Setup_, a language") << "Firefox_121.0_fr.exe"
                                               << ""
                                               << "Firefox"
                                               << "121.0"
                                               << "";
        // Only the v is taken off: the version stays the text "2.01" and is not rewritten as
        // numbers, which would lose the zero.
        QTest::newRow("a v before the version, the kit's software in another case")
            << "setup_foo_v2.01_x64.msi"
            << "Foo"
            << "Foo"
            << "2.01"
            << "x64";
        QTest::newRow("no version") << "driver.exe"
                                    << ""
                                    << "driver"
                                    << ""
                                    << "";
    }

    void identityFromName() {
        QFETCH(QString, fileName);
        QFETCH(QString, kitSoftware);
        QFETCH(QString, software);
        QFETCH(QString, version);
        QFETCH(QString, architecture);
        const SetupIdentity identity = torvane::install_all::identityFromName(
            fileName.toStdString(), kitSoftware.toStdString());
        // Both sides are put in lower case, so the rows fix the words of the name and leave its
        // capitals open.
        QCOMPARE(QString::fromStdString(identity.software).toLower(), software.toLower());
        QCOMPARE(QString::fromStdString(identity.version), version);
        QCOMPARE(identity.architecture, architectureOf(architecture));
        // A file name tells nothing of Windows Installer codes, so both have to stay empty;
        // decide() then goes by the name.
        QVERIFY(identity.productCode.empty() && identity.upgradeCode.empty());
    }

    // The log's lines, in both languages.
    void decisionLines_data() {
        // The accented texts need this source to be compiled as UTF-8, the encoding in which Qt
        // reads such literals and in which toStdString() hands them on.
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("installedAs");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("already installed")
            << "7-Zip"
            << "24.08"
            << ""
            << "Setup: already installed (24.08): 7-Zip 24.08 (x64) 24.08, HKLM 64-bit"
            << "Setup : déjà installé (24.08) : 7-Zip 24.08 (x64) 24.08, HKLM 64-bit";
        QTest::newRow("newer") << "7-Zip"
                               << "22.01"
                               << ""
                               << "Setup: a newer version is installed (24.08): 7-Zip 24.08 (x64) "
                                  "24.08, HKLM 64-bit"
                               << "Setup : une version plus récente est installée (24.08) : 7-Zip "
                                  "24.08 (x64) 24.08, HKLM 64-bit";
        QTest::newRow("upgrade") << "Git"
                                 << "2.45.1"
                                 << ""
                                 << "Setup: upgrade from 2.44.0: Git 2.44.0, HKLM 64-bit"
                                 << "Setup : mise à jour depuis 2.44.0 : Git 2.44.0, HKLM 64-bit";
        // With no program found there is nothing to describe, so the line names the software,
        // which decisionLine() gets as an argument of its own.
        QTest::newRow("not found") << "Inkscape"
                                   << "1.3.2"
                                   << ""
                                   << "Setup: Windows lists no program of Inkscape: installed"
                                   << "Setup : Windows ne liste aucun programme de Inkscape : "
                                      "installé";
        QTest::newRow("always")
            << "7-Zip"
            << "24.08"
            << "-"
            << "Setup: installed every time, as the administrator asks (Installed as: -)"
            << "Setup : installé à chaque fois, comme l'administrateur le demande (Installed as : "
               "-)";
    }

    void decisionLines() {
        QFETCH(QString, software);
        QFETCH(QString, version);
        QFETCH(QString, installedAs);
        QFETCH(QString, english);
        QFETCH(QString, french);
        const SetupIdentity setup{software.toStdString(), version.toStdString(), Architecture::x64,
                                  "", ""};
        const Decision made = decide(setup, readInstalledAs(installedAs.toStdString()),
                                     recordedEntries, RecordedProducts());
        // One decision is put into both languages, so the decision itself holds no text of either.
        // QCOMPARE leaves the slot at the first difference, and a wrong English line hides the
        // result of the French one.
        for (const auto& [language, line] :
             {std::pair{Language::english, english}, std::pair{Language::french, french}}) {
            QCOMPARE(QString::fromStdString(
                         decisionLine(made, "Setup", software.toStdString(), language)),
                     line);
        }
    }

    // A setup found installed, or that says a newer version is (1638), fails nothing.
    void alreadyInstalledInTheReport() {
        // Designated initializers have to follow the order in which SetupReport declares its
        // fields, and fields left out take their defaults. This report has no exit code, as the
        // setup was found installed beforehand.
        SetupReport found{.setup = "Setup_7-Zip_24.08_x64.exe",
                          .state = SetupState::alreadyInstalled,
                          .finding = Finding::alreadyInstalled,
                          .installedVersion = "24.08"};
        // Nothing was found beforehand here; it is the exit code 1638, returned by the setup
        // itself, that puts it in the same tally as the one above.
        SetupReport newer{.setup = "Setup_Tool_1.0.msi",
                          .kind = InstallerKind::windowsInstaller,
                          .switches = "/qn /norestart",
                          .exitCode = 1638,
                          .finding = Finding::notFound};
        SetupReport installed{
            .setup = "Setup_Notes_3.2.exe",
            .kind = InstallerKind::nsis,
            .switches = "/S",
            .exitCode = 0,
            .finding = Finding::upgrade,
            .installedVersion = "3.1",
            .registeredAs = {{RegistryView::user, "Notes", "Notes 3.2", "3.2", false}}};
        // Exit code 0, but no entry appeared afterwards. The report says so in "listed", while the
        // status of the run stays 0.
        SetupReport unlisted{.setup = "Setup_Plain_1.0.exe",
                             .kind = InstallerKind::nsis,
                             .switches = "/S",
                             .exitCode = 0,
                             .finding = Finding::notFound,
                             .notListed = true};
        QCOMPARE(outcomeOf(1638), Outcome::newerInstalled);
        QCOMPARE(tallyOf(found), Tally::alreadyInstalled);
        QCOMPARE(tallyOf(newer), Tally::alreadyInstalled);
        // Success does not need an install: a run in which both setups were already there, or
        // newer, also ends with 0.
        QCOMPARE(runStatus({found, newer}), 0);
        QCOMPARE(runStatus({found, newer, installed, unlisted}), 0);

        // The report is parsed again and not compared as text, so the order of its keys and its
        // spacing are free to change.
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray::fromStdString(reportJson({found, newer, installed, unlisted})));
        // toInt() also gives 0 for a value that is absent, so it takes the checks of the setups
        // below to show that the report was really read.
        QCOMPARE(document[QStringLiteral("status")].toInt(), 0);
        const QJsonArray setups = document[QStringLiteral("setups")].toArray();
        // The setups stand in the report in the order they were passed in, so the index 0 is
        // found, 1 newer, 2 installed and 3 unlisted.
        QCOMPARE(setups[0][QStringLiteral("state")].toString(),
                 QStringLiteral("already-installed"));
        QCOMPARE(setups[0][QStringLiteral("found")].toString(),
                 QStringLiteral("already-installed"));
        QCOMPARE(setups[0][QStringLiteral("installedVersion")].toString(), QStringLiteral("24.08"));
        // isNull() is false for a key that is absent, so "listed" has to be written with an
        // explicit null. The same goes for "installedVersion" of the next setup.
        QVERIFY(setups[0][QStringLiteral("listed")].isNull());
        QCOMPARE(setups[1][QStringLiteral("outcome")].toString(),
                 QStringLiteral("newer-installed"));
        QCOMPARE(setups[1][QStringLiteral("meaning")].toString(),
                 QStringLiteral("a newer version is installed"));
        QVERIFY(setups[1][QStringLiteral("installedVersion")].isNull());
        QCOMPARE(setups[2][QStringLiteral("found")].toString(), QStringLiteral("upgrade"));
        QCOMPARE(setups[2][QStringLiteral("installedVersion")].toString(), QStringLiteral("3.1"));
        const QJsonArray registered = setups[2][QStringLiteral("registeredAs")].toArray();
        QCOMPARE(registered.size(), 1);
        QCOMPARE(registered[0][QStringLiteral("displayName")].toString(),
                 QStringLiteral("Notes 3.2"));
        QCOMPARE(registered[0][QStringLiteral("displayVersion")].toString(), QStringLiteral("3.2"));
        QCOMPARE(registered[0][QStringLiteral("view")].toString(), QStringLiteral("HKCU"));
        // "listed" has three values: null for the setup that was already there, true for one whose
        // entry appeared, false for one marked notListed.
        QCOMPARE(setups[2][QStringLiteral("listed")].toBool(), true);
        QCOMPARE(setups[3][QStringLiteral("listed")].toBool(), false);
        QVERIFY(setups[3][QStringLiteral("registeredAs")].toArray().isEmpty());
    }

    void changedEntries() {
        UninstallEntries before = recordedEntries;
        UninstallEntries after = recordedEntries;
        // Relies on the x64 7-Zip being the first of recordedEntries. View and key stay the same
        // and only name and version change, which is enough to count as changed.
        after[0].displayName = "7-Zip 24.09 (x64)";
        after[0].displayVersion = "24.09";
        after.push_back({RegistryView::user, "Inkscape", "Inkscape", "1.3.2", false});
        // Gone: not what the setup registered.
        after.erase(after.begin() + 1);
        // The erased 7-Zip 23.01 moves all later entries up by one. Entries compared by position
        // would nearly all look changed; the two expected results show that they are not, and that
        // they come in the order of the list after the install.
        const UninstallEntries changed = torvane::install_all::changedEntries(before, after);
        QCOMPARE(changed.size(), std::size_t(2));
        QCOMPARE(changed[0].displayVersion, std::string("24.09"));
        QCOMPARE(changed[1].displayName, std::string("Inkscape"));
        QVERIFY(torvane::install_all::changedEntries(before, before).empty());
    }
};

// Supplies a main() with a QCoreApplication, so the tests run without a display. The moc include
// below has to follow the class, because Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TestInstalledDetection)
#include "test_installed_detection.moc"
