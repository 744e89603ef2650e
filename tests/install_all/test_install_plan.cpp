#include "install_all/exit_codes.h"
#include "install_all/kit_file.h"
#include "install_all/run_report.h"
#include "install_all/setup_selection.h"
#include "install_all/skip_texts.h"
#include "install_all/switch_expansion.h"
#include "install_all/text_encoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

using namespace torvane::install_all;

namespace {

std::vector<std::string> names(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& name : list) {
        result.push_back(name.toStdString());
    }
    return result;
}

// "name" when installed, the English line of the log when it is skipped.
QStringList plan(const QStringList& folder, const Kit& kit = {},
                 const torvane::setup_rule::Pc& pc = {}) {
    QStringList lines;
    for (const SetupChoice& choice : chooseSetups(names(folder), kit, pc)) {
        lines << QString::fromStdString(
            choice.yieldsTo ? fill(skipText(choice.reason).english, {choice.name, *choice.yieldsTo})
                            : choice.name);
    }
    return lines;
}

} // namespace

class TestInstallPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void latestOfEachSoftware_data() {
        QTest::addColumn<QStringList>("folder");
        QTest::addColumn<QStringList>("plan");
        QTest::newRow("numbers, not texts")
            << QStringList{"Setup_Gamma_1.9.exe", "Setup_Gamma_1.10.exe"}
            << QStringList{"Setup_Gamma_1.10.exe",
                           "Setup_Gamma_1.9.exe: skipped: older than Setup_Gamma_1.10.exe"};
        QTest::newRow("the extension aside")
            << QStringList{"Setup_Foo_2.0.msi", "Setup_Foo_1.0.exe"}
            << QStringList{"Setup_Foo_1.0.exe: skipped: older than Setup_Foo_2.0.msi",
                           "Setup_Foo_2.0.msi"};
        QTest::newRow("a text after the version")
            << QStringList{"Setup_7-Zip_22.01_x64.exe", "Setup_7-Zip_23.01_x64.exe",
                           "Setup_7-Zip_23.01_x86.exe"}
            << QStringList{
                   "Setup_7-Zip_22.01_x64.exe: skipped: older than Setup_7-Zip_23.01_x64.exe",
                   "Setup_7-Zip_23.01_x64.exe",
                   "Setup_7-Zip_23.01_x86.exe: skipped: 32-bit build of Setup_7-Zip_23.01_x64.exe"};
        QTest::newRow("equal versions: the first by name")
            << QStringList{"Setup_Foo_1.2.exe", "Setup_Foo_1.02.exe"}
            << QStringList{"Setup_Foo_1.02.exe",
                           "Setup_Foo_1.2.exe: skipped: same version as Setup_Foo_1.02.exe"};
        QTest::newRow("other software and names without a version")
            << QStringList{"Setup_Foo_Lite_1.0.exe", "Setup_Foo_2.0.exe", "driver.exe",
                           "Setup_Foo_2024_x64.exe"}
            << QStringList{"driver.exe", "Setup_Foo_2.0.exe", "Setup_Foo_2024_x64.exe",
                           "Setup_Foo_Lite_1.0.exe"};
        QTest::newRow("a version too large to read ranks below all")
            << QStringList{"Setup_Foo_99999999999999999999.1.exe", "Setup_Foo_1.0.exe"}
            << QStringList{"Setup_Foo_1.0.exe",
                           "Setup_Foo_99999999999999999999.1.exe: skipped: its version cannot be "
                           "read, Setup_Foo_1.0.exe's can"};
        QTest::newRow("case aside, then by code points")
            << QStringList{"setup_b_1.0.exe", "Setup_a_1.0.exe", "Setup_Ã_1.0.exe",
                           "Setup_Z_1.0.exe"}
            << QStringList{"Setup_a_1.0.exe", "setup_b_1.0.exe", "Setup_Z_1.0.exe",
                           "Setup_Ã_1.0.exe"};
        QTest::newRow("x64 and x86 builds of one version")
            << QStringList{"Setup_Foo_2.0_x86.exe", "Setup_Foo_2.0_x64.exe"}
            << QStringList{"Setup_Foo_2.0_x64.exe",
                           "Setup_Foo_2.0_x86.exe: skipped: 32-bit build of Setup_Foo_2.0_x64.exe"};
        QTest::newRow("an older x64 beside a newer build naming none")
            << QStringList{"Setup_Foo_1.9_x64.exe", "Setup_Foo_2.0.exe"}
            << QStringList{"Setup_Foo_1.9_x64.exe: skipped: older than Setup_Foo_2.0.exe",
                           "Setup_Foo_2.0.exe"};
        QTest::newRow("a beta beside its release")
            << QStringList{"Setup_Foo_2.0_beta.exe", "Setup_Foo_2.0.exe"}
            << QStringList{"Setup_Foo_2.0.exe",
                           "Setup_Foo_2.0_beta.exe: skipped: a pre-release, Setup_Foo_2.0.exe is "
                           "a release"};
        QTest::newRow("names differing by case and version")
            << QStringList{"setup_foo_1.10.exe", "Setup_Foo_1.9.exe"}
            << QStringList{"setup_foo_1.10.exe",
                           "Setup_Foo_1.9.exe: skipped: older than setup_foo_1.10.exe"};
        QTest::newRow("for ARM")
            << QStringList{"Setup_Foo_2.1_arm64.exe", "Setup_Foo_2.0.exe"}
            << QStringList{"Setup_Foo_2.0.exe",
                           "Setup_Foo_2.1_arm64.exe: skipped: for ARM, Setup_Foo_2.0.exe is for "
                           "this PC"};
        QTest::newRow("without the prefix")
            << QStringList{"Foo_2.1.exe", "Setup_Foo_2.0.exe"}
            << QStringList{"Foo_2.1.exe: skipped: without the Setup_ prefix of Setup_Foo_2.0.exe",
                           "Setup_Foo_2.0.exe"};
        QTest::newRow("per-user") << QStringList{"Setup_Foo_2.0_user.exe",
                                                 "Setup_Foo_2.0_machine.exe"}
                                  << QStringList{"Setup_Foo_2.0_machine.exe",
                                                 "Setup_Foo_2.0_user.exe: skipped: for one user, "
                                                 "Setup_Foo_2.0_machine.exe for all users"};
        QTest::newRow("another language")
            << QStringList{"Setup_Foo_2.0_fr.exe", "Setup_Foo_2.0_en-US.exe"}
            << QStringList{"Setup_Foo_2.0_en-US.exe",
                           "Setup_Foo_2.0_fr.exe: skipped: in another language than "
                           "Setup_Foo_2.0_en-US.exe"};
    }

    void latestOfEachSoftware() {
        QFETCH(QStringList, folder);
        QFETCH(QStringList, plan);
        QCOMPARE(::plan(folder), plan);
    }

    // The kit's software parts what the names alone would join.
    void softwareFromTheKit() {
        const QStringList folder{"Setup_Foo_1.0_2.0.exe", "Setup_Foo_1.0_1.5.exe",
                                 "Setup_Foo_3.0.exe"};
        QCOMPARE(plan(folder),
                 (QStringList{"Setup_Foo_1.0_1.5.exe: skipped: older than Setup_Foo_3.0.exe",
                              "Setup_Foo_1.0_2.0.exe: skipped: older than Setup_Foo_3.0.exe",
                              "Setup_Foo_3.0.exe"}));
        Kit kit;
        kit.entries.push_back({"Setup_Foo_1.0_2.0.exe", "Foo_1.0", InstallerKind::unknown,
                               SwitchesFrom::recognised, ""});
        QCOMPARE(plan(folder, kit),
                 (QStringList{"Setup_Foo_1.0_2.0.exe",
                              "Setup_Foo_1.0_1.5.exe: skipped: older than Setup_Foo_3.0.exe",
                              "Setup_Foo_3.0.exe"}));
    }

    // The setups of the software the kit names run in its order (the packs file's), the others
    // after them by name.
    void orderOfTheKit() {
        Kit kit;
        for (const auto& [setup, software] :
             {std::pair{"Setup_Runtime_2.0.exe", "Runtime"}, std::pair{"Setup_App_1.0.exe", "App"},
              std::pair{"Setup_Zeta_1.0.exe", ""}, std::pair{"Setup_Beta_1.0.exe", "Beta"}}) {
            kit.entries.push_back(
                {setup, software, InstallerKind::unknown, SwitchesFrom::recognised, ""});
        }
        QCOMPARE(plan({"Setup_App_1.0.exe", "Setup_Alpha_1.0.exe", "Setup_Beta_1.0.exe",
                       "Setup_Runtime_1.0.exe", "Setup_Runtime_2.0.exe", "Setup_Zeta_1.0.exe"},
                      kit),
                 (QStringList{"Setup_Runtime_2.0.exe", "Setup_App_1.0.exe", "Setup_Beta_1.0.exe",
                              "Setup_Alpha_1.0.exe",
                              "Setup_Runtime_1.0.exe: skipped: older than Setup_Runtime_2.0.exe",
                              "Setup_Zeta_1.0.exe"}));
    }

    void folderFiles() {
        QCOMPARE(classifyFolderFile("Setup_Foo_1.0.EXE"), FolderFile::setup);
        QCOMPARE(classifyFolderFile("Setup_Foo_1.0.msi"), FolderFile::setup);
        QCOMPARE(classifyFolderFile("Torvane.exe"), FolderFile::ownProgram);
        QCOMPARE(classifyFolderFile("torvane-cli.exe"), FolderFile::ownProgram);
        QCOMPARE(classifyFolderFile("Uninstall.exe"), FolderFile::ownProgram);
        QCOMPARE(classifyFolderFile("unins000.exe"), FolderFile::ownProgram);
        QCOMPARE(classifyFolderFile("INSTALL_ALL.exe"), FolderFile::other);
        QCOMPARE(classifyFolderFile("install_all.bat"), FolderFile::other);
        QCOMPARE(classifyFolderFile("Setup_Foo_1.0.msi.log"), FolderFile::other);
        QCOMPARE(classifyFolderFile(".exe"), FolderFile::other);
    }

    void kitRoundTrip() {
        const std::vector<KitEntry> entries{
            {"Setup_C,D;E=F_1.28.exe", "C,D;E=F", InstallerKind::nsis, SwitchesFrom::recognised,
             "/S"},
            {"Setup_日本語 100%_1.0.msi", "日本語 100%", InstallerKind::windowsInstaller,
             SwitchesFrom::administrator, "/qn\tTRANSFORMS=\"a b.mst\""},
            {"Setup_Odd_1.0.exe", "", InstallerKind::unknown, SwitchesFrom::administrator, ""},
            {"Setup_Foo_2.0.msi", "Foo", InstallerKind::windowsInstaller,
             SwitchesFrom::administrator, "/qn", "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}"},
            {"Setup_Bar_2.0.exe", "Bar", InstallerKind::nsis, SwitchesFrom::administrator, "/S",
             "Bar Studio"},
        };
        const Kit kit = parseKit(formatKit(entries));
        QVERIFY(kit.problems.empty());
        QVERIFY(kit.entries == entries);
        QVERIFY(kit.find("setup_odd_1.0.EXE"));
        QCOMPARE(kit.find("Setup_Other_1.0.exe"), nullptr);
    }

    void kitLinesLeftOut() {
        const Kit kit = parseKit("\xEF\xBB\xBF# comment\n"
                                 "Setup_A_1.0.exe\tA\t\tnsis\trecognised\t/S\r\n"
                                 "\n"
                                 "Setup_B_1.0.exe\tB\t\tzip\trecognised\t\n"
                                 "Setup_C_1.0.exe\t\t\tnsis\tsomeone\t/S\n"
                                 "\t\t\tnsis\trecognised\t/S\n"
                                 "SETUP_A_1.0.exe\tA\t\tinno\trecognised\t/VERYSILENT\n"
                                 "Setup_D_1.0.exe\tD\t\tinno");
        QCOMPARE(kit.entries.size(), size_t(1));
        const std::vector<std::string> problems{
            "line 4: unknown kind \"zip\"",
            "line 5: \"someone\" is not recognised, administrator or edited",
            "line 6: no file name", "line 7: SETUP_A_1.0.exe is listed twice",
            "line 8: \"\" is not recognised, administrator or edited"};
        QVERIFY(kit.problems == problems);
    }

    // A line an older editor wrote in Windows-1252 is read as such, and said; UTF-8 lines and
    // comments in any encoding are not.
    void kitLinesInWindows1252() {
        const Kit kit =
            parseKit("# Soci\xE9t\xE9\r\n"
                     "Setup_A_1.0.exe\t\t\tnsis\tedited\t/D=C:\\Soci\xE9t\xE9 \x80\x81\r\n"
                     "Setup_B_1.0.exe\t\t\tnsis\tedited\t/D=C:\\Soci\xC3\xA9t\xC3\xA9\r\n");
        QCOMPARE(kit.entries.size(), size_t(2));
        QCOMPARE(kit.entries[0].switches,
                 std::string("/D=C:\\Soci\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xEF\xBF\xBD"));
        QCOMPARE(kit.entries[0].from, SwitchesFrom::edited);
        QCOMPARE(kit.entries[1].switches, std::string("/D=C:\\Soci\xC3\xA9t\xC3\xA9"));
        QVERIFY(kit.windows1252Lines == std::vector<std::size_t>{2});
        QVERIFY(kit.problems.empty());
    }

    void variablesExpanded_data() {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("none") << "/S /D=C:\\Foo"
                              << "/S /D=C:\\Foo";
        QTest::newRow("a variable") << "/D=%ProgramFiles%\\Foo"
                                    << "/D=C:\\Program Files\\Foo";
        QTest::newRow("a name in any letter case, as Windows reads them") << "%programfiles%"
                                                                          << "C:\\Program Files";
        QTest::newRow("two, side by side") << "%A%%B%"
                                           << "ab";
        QTest::newRow("an empty variable") << "[%EMPTY%]"
                                           << "[]";
        QTest::newRow("%% is one %") << "/rate=100%% %%A%%"
                                     << "/rate=100% %A%";
        QTest::newRow("a variable the run lacks, as written") << "%NOPE%\\x %A%"
                                                              << "%NOPE%\\x a";
        QTest::newRow("its closing % may open the next one") << "50% off %A%"
                                                             << "50% off a";
        QTest::newRow("a lone %") << "100%"
                                  << "100%";
        QTest::newRow("a value is not expanded again") << "%LOOP%"
                                                       << "%A%";
    }

    void variablesExpanded() {
        QFETCH(QString, switches);
        QFETCH(QString, expanded);
        const Environment environment = [](std::string_view name) -> std::optional<std::string> {
            const QString key = QString::fromUtf8(name.data(), qsizetype(name.size())).toUpper();
            if (key == u"PROGRAMFILES") {
                return "C:\\Program Files";
            }
            if (key == u"A" || key == u"B") {
                return key.toLower().toStdString();
            }
            if (key == u"EMPTY") {
                return "";
            }
            if (key == u"LOOP") {
                return "%A%";
            }
            return std::nullopt;
        };
        QCOMPARE(QString::fromStdString(expandVariables(switches.toStdString(), environment)),
                 expanded);
    }

    void utf8Check_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("plain") << true;
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << true;
        QTest::newRow("a Windows-1252 letter") << QByteArray("Soci\xE9t\xE9") << false;
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << false;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    }

    void utf8Check() {
        QFETCH(QByteArray, text);
        QFETCH(bool, utf8);
        QCOMPARE(isUtf8(text.toStdString()), utf8);
        QVERIFY(isUtf8(asUtf8(text.toStdString())));
    }

    void exitCodes_data() {
        QTest::addColumn<uint>("code");
        QTest::addColumn<int>("outcome");
        QTest::newRow("0") << 0u << int(Outcome::installed);
        QTest::newRow("3010") << 3010u << int(Outcome::restartNeeded);
        QTest::newRow("1641") << 1641u << int(Outcome::restartStarted);
        QTest::newRow("1618") << 1618u << int(Outcome::anotherInstallation);
        QTest::newRow("1602") << 1602u << int(Outcome::cancelled);
        QTest::newRow("1223") << 1223u << int(Outcome::cancelled);
        QTest::newRow("1") << 1u << int(Outcome::failed);
        QTest::newRow("7") << 7u << int(Outcome::failed);
        QTest::newRow("a crash") << 0xC0000005u << int(Outcome::failed);
    }

    void exitCodes() {
        QFETCH(uint, code);
        QFETCH(int, outcome);
        QCOMPARE(int(outcomeOf(code)), outcome);
    }

    void statusesAndReport() {
        const auto ended = [](const char* name, std::uint32_t code) {
            return SetupReport{name,
                               SetupState::ended,
                               InstallerKind::nsis,
                               SwitchesFrom::recognised,
                               "/S",
                               code,
                               2.5,
                               {},
                               {"App.exe"}};
        };
        const SetupReport skipped{"Setup_A_1.0.exe",
                                  SetupState::skipped,
                                  InstallerKind::unknown,
                                  SwitchesFrom::recognised,
                                  {},
                                  std::nullopt,
                                  0,
                                  "Setup_A_2.0.exe",
                                  {}};
        const SetupReport own{"torvane.exe",
                              SetupState::notStarted,
                              InstallerKind::unknown,
                              SwitchesFrom::recognised,
                              {},
                              std::nullopt,
                              0,
                              {},
                              {}};
        QCOMPARE(runStatus({}), 0);
        QCOMPARE(runStatus({ended("a", 0), skipped, own}), 0);
        QCOMPARE(runStatus({ended("a", 0), ended("b", 3010)}), 5);
        QCOMPARE(runStatus({ended("a", 1641)}), 5);
        QCOMPARE(runStatus({ended("a", 3010), ended("b", 1602)}), 1);
        SetupReport late = ended("c", 0);
        late.state = SetupState::timeLimitReached;
        late.exitCode.reset();
        QCOMPARE(runStatus({ended("a", 0), late}), 1);

        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(
            reportJson({ended("Setup_\"Quote\"_1.0.exe", 3010), skipped, late})));
        // Never anything but UTF-8, whatever a kit's line held.
        SetupReport odd = ended("Setup_Odd_1.0.exe", 0);
        odd.switches = "/D=C:\\Soci\xE9t\xE9";
        const std::string oddJson = reportJson({odd});
        QVERIFY(isUtf8(oddJson));
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(
                     oddJson))[QStringLiteral("setups")][0][QStringLiteral("switches")]
                     .toString(),
                 QStringLiteral("/D=C:\\Soci\u00E9t\u00E9"));
        QVERIFY(document.isObject());
        QCOMPARE(document[QStringLiteral("status")].toInt(), 1);
        const QJsonArray setups = document[QStringLiteral("setups")].toArray();
        QCOMPARE(setups.size(), 3);
        QCOMPARE(setups[0][QStringLiteral("setup")].toString(),
                 QStringLiteral("Setup_\"Quote\"_1.0.exe"));
        QCOMPARE(setups[0][QStringLiteral("kind")].toString(), QStringLiteral("nsis"));
        QCOMPARE(setups[0][QStringLiteral("switches")].toString(), QStringLiteral("/S"));
        QCOMPARE(setups[0][QStringLiteral("exitCode")].toInt(), 3010);
        QCOMPARE(setups[0][QStringLiteral("outcome")].toString(), QStringLiteral("restart-needed"));
        QCOMPARE(setups[0][QStringLiteral("meaning")].toString(),
                 QStringLiteral("installed, a restart is needed"));
        QCOMPARE(setups[0][QStringLiteral("seconds")].toDouble(), 2.5);
        QCOMPARE(setups[0][QStringLiteral("leftRunning")].toArray(),
                 QJsonArray{QStringLiteral("App.exe")});
        QCOMPARE(setups[1][QStringLiteral("state")].toString(), QStringLiteral("skipped"));
        QCOMPARE(setups[1][QStringLiteral("leftRunning")].toArray(), QJsonArray());
        QCOMPARE(setups[1][QStringLiteral("detail")].toString(), QStringLiteral("Setup_A_2.0.exe"));
        QVERIFY(setups[2][QStringLiteral("exitCode")].isNull());
        QCOMPARE(setups[2][QStringLiteral("state")].toString(),
                 QStringLiteral("time-limit-reached"));
    }
};

QTEST_GUILESS_MAIN(TestInstallPlan)
#include "test_install_plan.moc"
