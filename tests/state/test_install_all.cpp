/*
 * Runs the install-all task on a fixture's state and judges it by what it leaves behind: the files
 * in the download folder, the kit's lines, the recorded runs, the dialogs and the log. A test lays
 * out files, calls installAll through runTask, then reads the results. A successful run leaves the
 * script and its kit in the folder and records one run there, while a refused or failed one shows
 * an error dialog and records none. The helpers read and write whole files, and the kit is
 * compared as tab-separated lines.
 */
#include "catalogue/software.h"
#include "installer_samples.h"
#include "state_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace torvane;

namespace {

// The script built into the resources, compared byte for byte with the copied file. A resource
// that cannot be opened gives an empty array, not an error.
QByteArray asset() {
    QFile file(QStringLiteral(":/assets/install_all.bat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads through a link, and gives an empty array for a missing file as for an empty one, so a
// match with non-empty bytes also proves that the file is there.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The folder must exist beforehand, since a file that cannot be
// opened is passed over silently and shows only in a later check.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// A setup in `folder`, for install-all to install.
void placeSetup(const QString& folder) {
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("Setup_A_1.0.exe"), "MZ");
}

// The kit's lines, its comments aside.
QStringList kitLines(const QString& folder) {
    // Stays empty when there is no kit. The lines keep the kit's order, so tests can check that
    // too.
    QStringList lines;
    for (const QString& line :
         QString::fromUtf8(contentOf(folder + QStringLiteral("install_all.kit")))
             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#')) {
            lines << line;
        }
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests, a slot ending in _data filling the rows of the test it
// is named after. Each test builds its own StateFixture. runTask's value is expected to hold for
// refused and failed runs as well, so it does not tell success from failure.
class TestInstallAll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesTheScriptAndStartsItInTheFolder() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        placeSetup(folder);
        QFile old(folder + QStringLiteral("install_all.bat"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older script");
        old.close();

        QVERIFY(runTask(f.state->installAll()).value);

        // Both helpers return empty bytes for a file they cannot open, so without this check the
        // next comparison would pass with neither file there.
        QVERIFY(asset().contains("install_all.exe"));
        QCOMPARE(contentOf(folder + QStringLiteral("install_all.bat")), asset());
        QCOMPARE(kitLines(folder).size(), 1);
        QCOMPARE(f.runner.runs.size(), 1);
        QCOMPARE(f.runner.runs[0].script,
                 QStringLiteral("    start \"\" install_all.exe\n    exit"));
        QCOMPARE(f.runner.runs[0].workingDirectory, folder);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // The run's options reach the program: its time limit, and --reinstall.
    void optionsReachTheProgram_data() {
        // The names and types must match the test's QFETCH calls. An optional without a value
        // means no limit: the first row then has no --time-limit at all, while 60 in the second
        // gives --time-limit 60, ahead of --reinstall.
        QTest::addColumn<std::optional<int>>("timeLimit");
        QTest::addColumn<bool>("reinstall");
        QTest::addColumn<QString>("script");
        QTest::newRow("reinstall") << std::optional<int>() << true
                                   << "    start \"\" install_all.exe --reinstall\n    exit";
        QTest::newRow("both") << std::optional<int>(60) << true
                              << "    start \"\" install_all.exe --time-limit 60 --reinstall\n"
                                 "    exit";
    }

    void optionsReachTheProgram() {
        QFETCH(std::optional<int>, timeLimit);
        QFETCH(bool, reinstall);
        QFETCH(QString, script);
        StateFixture f;
        placeSetup(*f.state->downloadDirectory);

        QVERIFY(runTask(f.state->installAll(timeLimit, reinstall)).value);

        QCOMPARE(f.runner.runs.size(), 1);
        QCOMPARE(f.runner.runs[0].script, script);
    }

    // A link named install_all.bat is replaced by the script; what it points to is not touched.
    void aLinkInThePlaceOfTheScriptIsReplaced() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        placeSetup(folder);
        const QString outside = f.folder.path() + QStringLiteral("/outside.txt");
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("not the script's");
        target.close();
        QVERIFY(QFile::link(outside, folder + QStringLiteral("install_all.bat")));

        QVERIFY(runTask(f.state->installAll()).value);

        const QFileInfo script(folder + QStringLiteral("install_all.bat"));
        // Content alone would not tell a replaced link from one written through, since reading
        // follows it: the link must be gone and its target must still have its own text.
        QVERIFY(!script.isSymLink());
        QCOMPARE(contentOf(script.filePath()), asset());
        QCOMPARE(contentOf(outside), QByteArray("not the script's"));
        // Only what install-all writes: the program too where the build has one (on Windows).
        QStringList written{QStringLiteral("Setup_A_1.0.exe"), QStringLiteral("install_all.bat"),
                            QStringLiteral("install_all.kit")};
        if (!f.settings.installProgram.isEmpty()) {
            written << QStringLiteral("install_all.exe");
        }
        written.sort();
        // Hidden files are listed too, so a hidden temporary file left beside the script would
        // make the lists differ.
        QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, written);
    }

    // Each setup with its kind and switches, the administrator's where switches.csv names its
    // software (an empty cell: started for a person); the program copied beside the script.
    void kitAndProgramTravelWithTheFolder() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        // The kind comes from the bytes and not just the extension: the nsis samples are listed as
        // nsis, the .exe of plain text as unknown with no switches. torvane.exe has a setup's
        // content, yet neither it nor notes.txt is expected in the kit.
        writeFile(folder + QStringLiteral("Setup_Browser_1.5.msi"), msiSample());
        writeFile(folder + QStringLiteral("Setup_Tool_2.0_x64.exe"), nsisSample());
        writeFile(folder + QStringLiteral("Setup_Viewer_3.0.exe"), nsisSample());
        writeFile(folder + QStringLiteral("Setup_Odd_1.0.exe"), "plain");
        writeFile(folder + QStringLiteral("torvane.exe"), nsisSample());
        writeFile(folder + QStringLiteral("notes.txt"), "not a setup");
        f.server.setFile(QStringLiteral("Resources/switches.csv"),
                         "Software;Switches\r\n"
                         "Tool;/S /D=C:\\Tools;Tool Suite\r\n"
                         "Viewer [beta];\r\n"
                         "Broken line\r\n"
                         "Tool;/S\r\n");
        const QString program = f.folder.filePath(QStringLiteral("install_all.exe"));
        writeFile(program, "the program");
        f.settings.installProgram = program;
        f.useRunner(f.runner);
        f.state->downloadDirectory = folder;

        QVERIFY(runTask(f.state->installAll()).value);

        // The cells are the file name, the software, the name it is installed as, the kind, where
        // the switches come from, and the switches. The software is empty because this test puts
        // none in the catalogue. Viewer's blank switches are the administrator's choice, where an
        // nsis setup would otherwise get /S.
        QCOMPARE(kitLines(folder),
                 (QStringList{"Setup_Browser_1.5.msi\t\t\tmsi\trecognised\t/qn /norestart",
                              "Setup_Odd_1.0.exe\t\t\tunknown\trecognised\t",
                              "Setup_Tool_2.0_x64.exe\t\tTool Suite\tnsis\tadministrator\t/S "
                              "/D=C:\\Tools",
                              "Setup_Viewer_3.0.exe\t\t\tnsis\tadministrator\t"}));
        QCOMPARE(contentOf(folder + QStringLiteral("install_all.exe")), QByteArray("the program"));
        QVERIFY(f.log.lines.contains(QStringLiteral(
            "[WARNING] Resources/switches.csv, line 4: 1 cells, not 2 or 3 (Software;Switches;"
            "Installed as): ignored")));
        QVERIFY(f.log.lines.contains(QStringLiteral("[WARNING] Resources/switches.csv, line 5: "
                                                    "Tool already has its switches on line 2: "
                                                    "ignored")));
        QCOMPARE(f.runner.runs.size(), 1);
    }

    // Without switches.csv, the recognised switches; when the index cannot say, the
    // administrator's switches the kit had are kept.
    void administratorsSwitchesWhenTheIndexCannotSay() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("Setup_Tool_2.0.exe"), nsisSample());
        writeFile(folder + QStringLiteral("Setup_Other_1.0.exe"), nsisSample());
        // Tool's line is the administrator's, so its switches and the dash in its third cell can
        // be carried over. Other's is recognised but says inno while the file is an nsis sample,
        // so it is worked out again as nsis with /S.
        writeFile(folder + QStringLiteral("install_all.kit"),
                  "Setup_Tool_2.0.exe\tTool\t-\tnsis\tadministrator\t/S /LANG=fr\r\n"
                  "Setup_Other_1.0.exe\t\t\tinno\trecognised\t/VERYSILENT\r\n");

        // A 500 does not say whether the index has the file, so the administrator's /S /LANG=fr
        // must survive.
        f.server.setFault(QStringLiteral("Resources/switches.csv"), {.status = 500});
        QVERIFY(runTask(f.state->installAll()).value);
        const QStringList kept{"Setup_Other_1.0.exe\t\t\tnsis\trecognised\t/S",
                               "Setup_Tool_2.0.exe\tTool\t-\tnsis\tadministrator\t/S /LANG=fr"};
        QCOMPARE(kitLines(folder), kept);
        QVERIFY(f.log.lines.join(u'\n').contains(
            QStringLiteral("Resources/switches.csv cannot be read")));

        f.server.clearFaults();
        // Starts from the kit the first run wrote. With the fault gone, the file's absence is a
        // definite answer: Tool falls back to the recognised /S and its dash is cleared.
        QVERIFY(runTask(f.state->installAll()).value);
        QCOMPARE(kitLines(folder),
                 (QStringList{"Setup_Other_1.0.exe\t\t\tnsis\trecognised\t/S",
                              "Setup_Tool_2.0.exe\tTool\t\tnsis\trecognised\t/S"}));
    }

    // The kit lists the setups in the packs file's order, those of no software of it after them.
    void kitInThePacksFilesOrder() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        for (const char* name : {"Setup_App_1.0.exe", "Setup_Other_1.0.exe",
                                 "Setup_Runtime_2.0.exe", "Setup_Base_1.0.exe"}) {
            writeFile(folder + QString::fromUtf8(name), nsisSample());
        }
        // Runtime, App, Base is not alphabetical, so a kit sorted by file name would fail.
        // Setup_Other_1.0.exe belongs to none of them and must come last, though by name it falls
        // before Setup_Runtime_2.0.exe.
        f.state->softwares = {
            std::make_shared<Software>(QStringLiteral("Runtime"),
                                       QStringLiteral("Setup_Runtime_2.0.exe"), QStringList()),
            std::make_shared<Software>(QStringLiteral("App"), QStringLiteral("Setup_App_1.0.exe"),
                                       QStringList()),
            std::make_shared<Software>(QStringLiteral("Base"), QStringLiteral("Setup_Base_1.0.exe"),
                                       QStringList())};

        QVERIFY(runTask(f.state->installAll()).value);
        QStringList setups;
        for (const QString& line : kitLines(folder)) {
            setups << line.section(u'\t', 0, 0);
        }
        QCOMPARE(setups, (QStringList{"Setup_Runtime_2.0.exe", "Setup_App_1.0.exe",
                                      "Setup_Base_1.0.exe", "Setup_Other_1.0.exe"}));
    }

    // The kit names the software of each setup Torvane knows: the one of the catalogue whose
    // setup it is, the one the kit already gave it, or the longest name it is a setup of.
    void softwareOfEachSetup() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        // Setup_Tool_2.0_x64.exe is the catalogue's setup for Tool, and Setup_Tool_1.0.exe another
        // version found by name. Setup_TOOL PRO_0.9.exe could be read as Tool or Tool Pro, letter
        // case aside, and the longer wins. Setup_Kept_1.0.exe is known from the kit alone. The
        // last two get no software, Tool_Pro_x_1.0.exe having no Setup_ prefix.
        for (const char* name :
             {"Setup_Tool_2.0_x64.exe", "Setup_Tool_1.0.exe", "Setup_TOOL PRO_0.9.exe",
              "Setup_Kept_1.0.exe", "Setup_Unknown_1.0.exe", "Tool_Pro_x_1.0.exe"}) {
            writeFile(folder + QString::fromUtf8(name), nsisSample());
        }
        writeFile(folder + QStringLiteral("install_all.kit"),
                  "Setup_Kept_1.0.exe\tKept [beta]\t\tnsis\trecognised\t/S\r\n");
        f.state->softwares = {
            std::make_shared<Software>(QStringLiteral("Tool"),
                                       QStringLiteral("Setup_Tool_2.0_x64.exe"), QStringList()),
            std::make_shared<Software>(QStringLiteral("Tool Pro"), std::nullopt, QStringList())};

        QVERIFY(runTask(f.state->installAll()).value);
        QStringList lines = kitLines(folder);
        // Sorting drops the kit's order, which this test does not check. It is case-sensitive, so
        // TOOL comes before Tool.
        lines.sort();
        QCOMPARE(lines, (QStringList{"Setup_Kept_1.0.exe\tKept [beta]\t\tnsis\trecognised\t/S",
                                     "Setup_TOOL PRO_0.9.exe\tTool Pro\t\tnsis\trecognised\t/S",
                                     "Setup_Tool_1.0.exe\tTool\t\tnsis\trecognised\t/S",
                                     "Setup_Tool_2.0_x64.exe\tTool\t\tnsis\trecognised\t/S",
                                     "Setup_Unknown_1.0.exe\t\t\tnsis\trecognised\t/S",
                                     "Tool_Pro_x_1.0.exe\t\t\tnsis\trecognised\t/S"}));
    }

    // switches.csv names software as the packs file does, letter case aside; a line that names
    // none of the packs file's software is told with its number.
    void switchesOfSoftwareTheIndexHasNot() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("Setup_Tool_2.0.exe"), nsisSample());
        // Tool here and tOOL in switches.csv must still meet. No refresh fills the catalogue, so
        // the kit's software cell stays empty although the switches are applied.
        f.server.setFile(QStringLiteral("Resources/packs.csv"), "Software;Base\r\nTool;x\r\n");
        f.server.setFile(QStringLiteral("Resources/switches.csv"),
                         "Software;Switches\r\ntOOL;/S /D=C:\\T\r\nTypo;/S\r\n");

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(kitLines(folder),
                 QStringList{"Setup_Tool_2.0.exe\t\t\tnsis\tadministrator\t/S /D=C:\\T"});
        QVERIFY2(f.log.lines.contains(QStringLiteral("[WARNING] Resources/switches.csv, line 3: "
                                                     "Typo names no software of the packs file")),
                 qPrintable(f.log.lines.join(u'\n')));
        QVERIFY(!f.log.lines.join(u'\n').contains(QStringLiteral("tOOL names")));
    }

    // Switches a person wrote into the kit stay when it is written again, over switches.csv's;
    // a line marked edited stays edited, even once its switches are the recognised ones.
    void handEditedSwitchesAreKept() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("Setup_Tool_2.0.exe"), nsisSample());
        writeFile(folder + QStringLiteral("Setup_Viewer_3.0.exe"), nsisSample());
        writeFile(folder + QStringLiteral("Setup_Other_1.0.exe"), nsisSample());
        writeFile(folder + QStringLiteral("Setup_Word_1.0.exe"), nsisSample());
        f.server.setFile(QStringLiteral("Resources/switches.csv"),
                         "Software;Switches\r\nTool;/S /from-the-index\r\n"
                         "Viewer;/S /from-the-index\r\n");
        // Tool is marked recognised, but its switches are not the /S an nsis setup gets, which
        // reveals the edit. Viewer is marked edited and keeps the mark although its /S is the
        // recognised one. Other is untouched. Word differs by its third cell alone, which is
        // enough to make it edited. The E9 bytes are é in Windows-1252 and not valid UTF-8 here,
        // while the kit is expected back in UTF-8.
        writeFile(folder + QStringLiteral("install_all.kit"),
                  "Setup_Tool_2.0.exe\t\t\tnsis\trecognised\t/S /D=C:\\Soci\xE9t\xE9\r\n"
                  "Setup_Viewer_3.0.exe\t\t\tnsis\tedited\t/S\r\n"
                  "Setup_Other_1.0.exe\t\t\tnsis\trecognised\t/S\r\n"
                  "Setup_Word_1.0.exe\t\tWord Studio\tnsis\trecognised\t/S\r\n");

        QVERIFY(runTask(f.state->installAll()).value);
        const QStringList kept{
            QStringLiteral("Setup_Other_1.0.exe\t\t\tnsis\trecognised\t/S"),
            QStringLiteral("Setup_Tool_2.0.exe\t\t\tnsis\tedited\t/S /D=C:\\Société"),
            QStringLiteral("Setup_Viewer_3.0.exe\t\t\tnsis\tedited\t/S"),
            QStringLiteral("Setup_Word_1.0.exe\t\tWord Studio\tnsis\tedited\t/S")};
        QCOMPARE(kitLines(folder), kept);
        // Reads the kit the first run wrote, now in UTF-8 and with its edited marks, and must
        // leave the same lines.
        QVERIFY(runTask(f.state->installAll()).value);
        QCOMPARE(kitLines(folder), kept);
    }

    // Where Torvane's program is missing, the copy fails as a whole: no script starts a program
    // that is not there.
    void missingProgramIsACopyError() {
        StateFixture f;
        f.settings.installProgram = f.folder.filePath(QStringLiteral("gone/install_all.exe"));
        f.useRunner(f.runner);
        placeSetup(*f.state->downloadDirectory);

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), QStringList{"simple error"});
        QVERIFY2(f.dialogs.shown[0].text.contains(
                     QDir::toNativeSeparators(QStringLiteral("gone/install_all.exe"))),
                 qPrintable(f.dialogs.shown[0].text));
        // The setup is in place and the folder usable, so a script here would mean that it was
        // copied although the program could not be.
        QVERIFY(
            !QFileInfo::exists(*f.state->downloadDirectory + QStringLiteral("install_all.bat")));
        QVERIFY(f.runner.runs.isEmpty());
    }

    // The folder set first has no parent and cannot be used, so the user is asked for one. The
    // answer has no trailing slash while the recorded working directory does: it is added on the
    // way.
    void folderPickedDuringTheCheckIsUsed() {
        StateFixture f;
        const QString chosen = f.folder.path() + QStringLiteral("/chosen");
        placeSetup(chosen + u'/');
        f.state->downloadDirectory = f.folder.path() + QStringLiteral("/no/parent/");
        f.dialogs.folderChoices = {chosen};

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(contentOf(chosen + QStringLiteral("/install_all.bat")), asset());
        QCOMPARE(f.runner.runs[0].workingDirectory, chosen + u'/');
    }

    // A folder with no setup is refused, as torvane-cli install-all refuses it, in the user's
    // language: nothing is written there and nothing starts.
    void aFolderWithNoSetupIsRefused_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("English") << Language::English << "'%1' holds no setup (.exe or .msi file).";
        QTest::newRow("French") << Language::French
                                << "« %1 » ne contient aucun installeur (fichier .exe ou .msi).";
    }

    void aFolderWithNoSetupIsRefused() {
        QFETCH(Language, language);
        QFETCH(QString, reason);
        StateFixture f;
        f.dialogs.setLanguage(language);
        // notes.txt shows that the refusal is about setups, not about an empty folder. It must
        // remain the one file there, so neither script nor kit is written before the refusal.
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("notes.txt"), "not a setup");

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), QStringList{"simple error"});
        QCOMPARE(f.dialogs.shown[0].text, reason.arg(QDir::toNativeSeparators(folder)));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"notes.txt"});
        QVERIFY(f.runner.runs.isEmpty());
    }

    // A folder that cannot be used, no other chosen: refused, since it holds no setup.
    void unusableFolderStartsNothing() {
        StateFixture f;
        // The empty list leaves the folder question without an answer. The expected dialogs are
        // then the error about the folder, the question, and the refusal.
        f.dialogs.folderChoices = {};
        f.state->downloadDirectory = f.folder.path() + QStringLiteral("/no/parent/");

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[2].title, QStringLiteral("Error"));
        QVERIFY2(
            f.dialogs.shown[2].text.endsWith(QStringLiteral("holds no setup (.exe or .msi file).")),
            qPrintable(f.dialogs.shown[2].text));
        QVERIFY(f.runner.runs.isEmpty());
    }

    // The setup is there, so the failure comes from the copy: a folder named install_all.bat
    // cannot be opened as a file.
    void copyFailureShowsTheCopyErrorAndStartsNothing() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        placeSetup(folder);
        // A folder where the script should go: it cannot be written.
        QDir().mkpath(folder + QStringLiteral("install_all.bat"));

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), QStringList{"simple error"});
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Error"));
        QVERIFY2(f.dialogs.shown[0].text.startsWith(
                     QStringLiteral("Error while copying the installation script: Cannot write ")),
                 qPrintable(f.dialogs.shown[0].text));
        QVERIFY(f.runner.runs.isEmpty());
    }

    // With no folder set the task asks for one, and the picker fails with the exception stored
    // here, whose message ends the shown text. The title must be Erreur although the text is
    // English, unlike the Error of a failed copy.
    void folderStepFailureIsTitledInFrenchInBothLanguages() {
        StateFixture f;
        f.state->downloadDirectory.reset();
        f.dialogs.folderChoiceFailure =
            std::make_exception_ptr(FileSystemError(QStringLiteral("no folder picker")));

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[1].title, QStringLiteral("Erreur"));
        QCOMPARE(f.dialogs.shown[1].text,
                 QStringLiteral("Error while creating downloading folder: no folder picker"));
        QVERIFY(f.runner.runs.isEmpty());
    }
};

// Gives the test a main with a QCoreApplication: an event loop, but no display needed. The .moc is
// included because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestInstallAll)
#include "test_install_all.moc"
