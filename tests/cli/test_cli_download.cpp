/*
 * Drives the download command, and to a lesser extent catalogue and update, as a child process
 * against a small HTTP server inside the test. A test sets up listings, files and faults on the
 * server, runs the command through runCli, then compares the exit status, the output, the files
 * stored and often the requests the server counted. Most tests start from the same small index and
 * change only what they need. The server and folder are local to each test, but runs within one
 * test share them, so request counts add up from run to run. Tests that need a terminal, signals
 * or a small disk skip themselves where the system cannot provide it.
 */
#include "can_start.h"
#include "cli_runner.h"
#include "download_test_support.h"
#include "language_rows.h"
#include "test_http_server.h"
#include "unreachable_link.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using Fault = TestHttpServer::Fault;

namespace {

// Base, Dev and Office packs over four software; "Gone" is in the packs file but not on the index.
void serveIndex(TestHttpServer& server) {
    server.setListing({}, {"Resources/", "Setup_Editor_2.0.exe", "Setup_Browser_1.5.msi",
                           "Setup_Compiler_3.1.exe", "Setup_Office Suite_7.0.exe"});
    server.setListing("Resources/", {"packs.csv", "Setup_Torvane_1.3.0.exe"});
    // A row may stop before the last column, and a cell left out means the software is not in that
    // pack. Base therefore asks for Editor, Browser and Gone, Dev for Editor and Compiler, and
    // Office for Office Suite alone. Many expectations below depend on these sets.
    server.setFile("Resources/packs.csv", "Software;Base;Dev;Office\n"
                                          "Editor;x;x\n"
                                          "Browser;x\n"
                                          "Compiler;;x\n"
                                          "Office Suite;;;x\n"
                                          "Gone;x\n");
    for (const char* file :
         {"Setup_Editor_2.0.exe", "Setup_Compiler_3.1.exe", "Setup_Office Suite_7.0.exe"}) {
        server.setGeneratedFile(QString::fromUtf8(file), 50'000);
    }
    // fileOfKind makes up the 8 bytes left free, so this setup is 50,000 bytes long like the
    // others; skipExistingFetchesOnlyWhatIsMissing compares that size.
    server.setFile("Setup_Browser_1.5.msi",
                   fileOfKind("Setup_Browser_1.5.msi", QByteArray(50'000 - 8, 'b')));
}

// Names come sorted, so they can be compared with a literal list. Hidden files are not included: a
// test that must prove nothing at all is left behind lists them itself.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Output that does not parse gives an empty object, and every value read from it is then empty
// too. A test that expects an empty array needs a second check that something was really read.
QJsonObject json(const CliRun& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

class TestCliDownload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void packsAndChoices() {
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;

        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--pack", "Dev", "--select",
                    "Office Suite", "--unselect", "Compiler", "--to", folder.path()});

        // Dev brings Editor and Compiler, --select adds Office Suite and --unselect takes Compiler
        // away, which leaves two setups.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(filesIn(folder.path()),
                 (QStringList{"Setup_Editor_2.0.exe", "Setup_Office Suite_7.0.exe"}));
        // The line break and two spaces after the heading show that an indented entry follows it.
        // The heading for failures is printed even when its count is 0.
        QVERIFY2(run.out.contains(QStringLiteral("Downloaded (2):\n  ")), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("Not downloaded (0):")));
    }

    // Failures of every kind at once beside good setups, in both report forms: no crash, every
    // software once in the report with its reason, status 1.
    void failuresMakeTheStatusOneAndTheReportSaysWhy() {
        TestHttpServer server;
        const QStringList names{"Editor", "Browser", "Viewer", "Compiler", "Office", "Player"};
        // NUL is a device name reserved by Windows, so this setup is refused for its name and not
        // for anything the server does.
        QStringList links{"Resources/", "NUL.exe"};
        QString packs = QStringLiteral("Software;Base\nNUL.exe [unversioned];x\n");
        for (const QString& name : names) {
            const QString file = QStringLiteral("Setup_%1_1.0.exe").arg(name);
            server.setGeneratedFile(file, 50'000);
            links << file;
            packs += name + QStringLiteral(";x\n");
        }
        server.setListing({}, links);
        server.setListing("Resources/", {"packs.csv"});
        server.setFile("NUL.exe", "MZ");
        server.setFile("Resources/packs.csv", packs.toUtf8());
        // A fault limited to GET leaves a HEAD request for the same file answered normally, so the
        // failure comes with the transfer itself. Viewer's fault names no method. Office starts to
        // arrive and loses its connection after 10,000 bytes.
        server.setFault("Setup_Browser_1.0.exe", Fault{.method = "GET", .status = 404});
        server.setFault("Setup_Viewer_1.0.exe", Fault{.status = 404});
        server.setFault("Setup_Compiler_1.0.exe", Fault{.method = "GET", .status = 500});
        server.setFault("Setup_Office_1.0.exe", Fault{.method = "GET", .dropAfterBytes = 10'000});
        const QHash<QString, QString> reasons{{"NUL.exe", "cannot be stored"},
                                              {"Browser", "HTTP status 404"},
                                              {"Viewer", "HTTP status 404"},
                                              {"Compiler", "HTTP status 500"},
                                              {"Office", "Connection closed"}};

        for (const bool asJson : {true, false}) {
            // A new folder for each report form keeps the files of the first run out of the second
            // one's count.
            QTemporaryDir folder;
            QStringList arguments{"download", "--index-link", server.baseLink(), "--pack",
                                  "Base",     "--to",         folder.path()};
            if (asJson) {
                arguments << "--json";
            }
            const CliRun run = runCli(arguments);

            QVERIFY2(run.exitCode == 1, qPrintable(run.err));
            QCOMPARE(filesIn(folder.path()),
                     (QStringList{"Setup_Editor_1.0.exe", "Setup_Player_1.0.exe"}));
            QHash<QString, QString> failed;
            QStringList downloaded;
            if (asJson) {
                for (const QJsonValue& failure : json(run).value("failed").toArray()) {
                    // Inserting a name twice would silently replace the first reason, so a
                    // repeated software has to be caught before the insertion.
                    QVERIFY(!failed.contains(failure["name"].toString()));
                    failed.insert(failure["name"].toString(), failure["reason"].toString());
                }
                for (const QJsonValue& name : json(run).value("downloaded").toArray()) {
                    downloaded << name.toString();
                }
            } else {
                const QString report = run.out.section(QStringLiteral("\nDownloaded ("), 1);
                QVERIFY2(report.startsWith(QStringLiteral("2):\n")), qPrintable(run.out));
                for (const QString& line : report.section(u'\n', 1, 2).split(u'\n')) {
                    downloaded << line.trimmed();
                }
                QVERIFY2(report.section(u'\n', 3, 3) == QStringLiteral("Not downloaded (5):"),
                         qPrintable(run.out));
                // A line reads "  name: reason". The name ends at the first ": " and everything
                // after it is the reason, so a reason with a colon of its own stays whole.
                for (const QString& line :
                     report.section(u'\n', 4).split(u'\n', Qt::SkipEmptyParts)) {
                    failed.insert(line.trimmed().section(QStringLiteral(": "), 0, 0),
                                  line.section(QStringLiteral(": "), 1));
                }
            }
            // Setups are reported in the order their transfers end, which can change from run to
            // run.
            downloaded.sort();
            QCOMPARE(downloaded, (QStringList{"Editor", "Player"}));
            // Equal sizes, and each expected name found with its reason, together mean that no
            // other software failed.
            QCOMPARE(failed.size(), reasons.size());
            for (auto reason = reasons.begin(); reason != reasons.end(); ++reason) {
                QVERIFY2(failed.value(reason.key()).contains(reason.value()),
                         qPrintable(reason.key() + u' ' + failed.value(reason.key())));
            }
        }
    }

    // What the refresh warns of is in the report, and the batch goes on: lines of the checksums
    // that name no file, the setups they meant stored unchecked.
    void refreshWarningsAreInTheReport() {
        TestHttpServer server;
        serveIndex(server);
        // The first line names a file that is on the index. The second writes it with %20, which
        // matches nothing, so the warning ends with its line number, 2. Compiler has no line at
        // all and is stored unchecked; Editor is not selected, so its made-up digest is never
        // compared.
        server.setFile("Resources/SHA256SUMS",
                       QByteArray(64, 'c') + "  Setup_Editor_2.0.exe\n" + QByteArray(64, 'd') +
                           "  Setup%20Editor_2.0.exe\n",
                       "text/plain");
        QTemporaryDir folder;

        const CliRun run = runCli({"download", "--index-link", server.baseLink(), "--select",
                                   "Compiler", "--to", folder.path(), "--json"});

        QCOMPARE(run.exitCode, 0);
        const QString warning = QStringLiteral("In Resources/SHA256SUMS, these lines name no file "
                                               "of the index (a name written otherwise?): 2");
        // Comparing the whole array shows that this warning is the only one and appears once.
        QCOMPARE(json(run).value("warnings").toArray(), QJsonArray{warning});
        QCOMPARE(json(run).value("downloaded").toArray(), QJsonArray{"Compiler"});
        QVERIFY2(run.err.contains(warning), qPrintable(run.err));
    }

    // On a terminal the live line ends at 100 % once the last setup is handled, and a log line
    // never lands inside it: the line is cleared first, and drawn again after.
    void liveLineOnATerminal() {
        // script runs the command on a pseudo-terminal. Without it the output would go to a pipe,
        // where there is no live line to look at.
        if (!canStart(QStringLiteral("script"), {QStringLiteral("--version")})) {
            QSKIP("no script(1) to make a terminal with");
        }
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;

        // What the terminal receives, standard output and standard error as they interleave.
        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--pack", "Base", "--pack",
                    "Dev", "--unselect", "Gone", "--to", folder.path()},
                   {.wrapper = {"bash", "-c", R"sh(script -qec "$(printf '%q ' "$@")" /dev/null)sh",
                                "bash"}});

        // script's -e option passes on the exit status of the command it ran. Both output streams
        // reach the terminal and so end up in run.out, which is why that is shown on failure
        // instead of run.err.
        QVERIFY2(run.exitCode == 0, qPrintable(run.out));
        // Matches "[ 42%] 3 left" as well as "[  ?%] 3 left": the percentage is padded with
        // spaces, and a question mark stands in its place when there is no number.
        const QRegularExpression liveLine(QStringLiteral(R"(\[ *(\d+|\?)%\] \d+ left)"));
        QStringList drawn;
        for (auto match = liveLine.globalMatch(run.out); match.hasNext();) {
            drawn << match.next().captured();
        }
        QVERIFY2(drawn.size() > 1, qPrintable(run.out));
        // The filter keeps each drawing that shows 100 % and nothing left. Comparing it with a
        // list of just the last drawing proves that the end state is drawn once, and after all the
        // others.
        QCOMPARE(drawn.filter(QStringLiteral("[100%] 0 left")), QStringList{drawn.last()});
        // What stays on screen of each line: the text after its last carriage return.
        int logLines = 0;
        for (const QString& line : run.out.split(u'\n')) {
            const QString shown = line.section(u'\r', -1);
            if (line.contains(QStringLiteral("[INFO]"))) {
                ++logLines;
                QVERIFY2(shown.contains(QStringLiteral("[INFO]")) && !shown.contains(liveLine),
                         qPrintable(line));
            }
        }
        // Without a log line the loop above would have checked nothing and passed.
        QVERIFY2(logLines > 0, qPrintable(run.out));
    }

    void skipExistingFetchesOnlyWhatIsMissing() {
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;
        // --json has to stay last: the third run below drops the last argument to get the text
        // output instead.
        const QStringList arguments{"download", "--index-link", server.baseLink(),
                                    "--pack",   "Base",         "--pack",
                                    "Dev",      "--unselect",   "Gone",
                                    "--to",     folder.path(),  "--skip-existing",
                                    "--json"};
        QCOMPARE(runCli(arguments).exitCode, 0);
        // The three files are now in three states: Compiler is missing, Browser is there but cut
        // to 10 bytes, and Editor is whole. Only Editor may be skipped.
        QFile::remove(folder.filePath("Setup_Compiler_3.1.exe"));
        QFile truncated(folder.filePath("Setup_Browser_1.5.msi"));
        QVERIFY(truncated.resize(10));

        const CliRun again = runCli(arguments);

        QCOMPARE(again.exitCode, 0);
        QCOMPARE(json(again).value("skipped").toArray(), QJsonArray{"Editor"});
        // In the order the transfers end.
        QStringList downloaded;
        for (const QJsonValue& name : json(again).value("downloaded").toArray()) {
            downloaded << name.toString();
        }
        downloaded.sort();
        QCOMPARE(downloaded, (QStringList{"Browser", "Compiler"}));
        // One request over both runs: the first fetched the file and the second did not ask for
        // its content again.
        QCOMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 1);
        QCOMPARE(QFileInfo(folder.filePath("Setup_Browser_1.5.msi")).size(), 50'000);

        // The progress says what was already there, not that it was downloaded.
        const CliRun third = runCli(arguments.mid(0, arguments.size() - 1));
        QCOMPARE(third.exitCode, 0);
        for (const char* name : {"Editor", "Browser", "Compiler"}) {
            QVERIFY2(third.out.contains(QStringLiteral("Already there: %1\n").arg(name)),
                     qPrintable(third.out));
        }
        // The colon matters: the report's own heading, "Downloaded (0):", does not contain this
        // text.
        QVERIFY2(!third.out.contains(QStringLiteral("Downloaded: ")), qPrintable(third.out));
        QCOMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 1);
    }

    // With the index's checksums, a file of the right length is there only when its bytes match.
    void skipExistingComparesTheChecksum() {
        TestHttpServer server;
        serveIndex(server);
        // 2 + 49,998 bytes make 50,000, the length of the setup this one replaces on the server.
        const QByteArray editor = "MZ" + QByteArray(49'998, 'e');
        server.setFile("Setup_Editor_2.0.exe", editor);
        server.setFile("Resources/SHA256SUMS",
                       QCryptographicHash::hash(editor, QCryptographicHash::Sha256).toHex() +
                           "  Setup_Editor_2.0.exe\n",
                       "text/plain");
        QTemporaryDir folder;
        const QStringList arguments{"download",    "--index-link",    server.baseLink(),
                                    "--select",    "Editor",          "--to",
                                    folder.path(), "--skip-existing", "--json"};
        QCOMPARE(runCli(arguments).exitCode, 0);
        QFile stored(folder.filePath("Setup_Editor_2.0.exe"));
        // ReadWrite keeps the content, whereas opening with WriteOnly alone would empty the file.
        // The 7 bytes written in the middle leave the length at 50,000, so the size cannot give
        // the change away.
        QVERIFY(stored.open(QIODevice::ReadWrite));
        QVERIFY(stored.seek(25'000));
        stored.write("altered");
        // Closing flushes the altered bytes to disk before the next process reads them, and allows
        // the same object to be opened again below.
        stored.close();

        const CliRun again = runCli(arguments);

        QCOMPARE(again.exitCode, 0);
        QCOMPARE(json(again).value("skipped").toArray(), QJsonArray{});
        QCOMPARE(json(again).value("downloaded").toArray(), QJsonArray{"Editor"});
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), editor);
        stored.close();
        // The repaired file now matches its digest and is skipped. That leaves two requests for
        // its content over three runs: the first download and the repair.
        QCOMPARE(json(runCli(arguments)).value("skipped").toArray(), QJsonArray{"Editor"});
        QCOMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 2);
    }

    // Without --to, the folder the window would start with: "Setups/" in the last of the
    // candidate folders that exists. On this system the candidates, "C:/Users/Quelmor/Downloads/"
    // and "C:/Users/QUELMOR/Downloads/", are relative paths, made to exist in the working folder.
    void defaultFolder_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the first candidate")
            << QStringList{"C:/Users/Quelmor/Downloads"} << "C:/Users/Quelmor/Downloads/Setups";
        QTest::newRow("both: the last wins")
            << QStringList{"C:/Users/Quelmor/Downloads", "C:/Users/QUELMOR/Downloads"}
            << "C:/Users/QUELMOR/Downloads/Setups";
    }

    void defaultFolder() {
#ifdef Q_OS_WIN
        QSKIP("on Windows the candidates are the system's own folders: scripts/windows/test tries "
              "them on a Wine drive");
#endif
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir home;
        // Only the Downloads folders are made here. "Setups" below them is left for the command to
        // create.
        for (const QString& folder : existing) {
            QVERIFY(QDir(home.path()).mkpath(folder));
        }

        // No --to is given, and the working folder decides where the relative candidates lead.
        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--select", "Editor"},
                   {.workingDirectory = home.path()});

        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(filesIn(home.filePath(expected)), QStringList{"Setup_Editor_2.0.exe"});
    }

    // A software asked for, by name or by a pack, whose setup is not on the index is reported as
    // not downloaded; one unselected is not asked for.
    void softwareNotOnTheIndex_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QJsonArray>("failed");
        // Dev is there so that Editor and Compiler still download: one missing software gives
        // status 1 but does not stop the rest.
        QTest::newRow("asked for by name")
            << QStringList{"--pack", "Dev", "--select", "Gone"} << 1
            << QJsonArray{QJsonObject{{"name", "Gone"}, {"reason", "not found on the index"}}};
        QTest::newRow("in a pack")
            << QStringList{"--pack", "Base"} << 1
            << QJsonArray{QJsonObject{{"name", "Gone"}, {"reason", "not found on the index"}}};
        QTest::newRow("in a pack, unselected")
            << QStringList{"--pack", "Base", "--unselect", "Gone"} << 0 << QJsonArray{};
        // Unselecting wins although --select names the same software. Editor is added so that the
        // batch has something to download, which the test requires in every row.
        QTest::newRow("asked for, then unselected")
            << QStringList{"--select", "Gone", "--unselect", "Gone", "--select", "Editor"} << 0
            << QJsonArray{};
    }

    void softwareNotOnTheIndex() {
        QFETCH(QStringList, choices);
        QFETCH(int, exitCode);
        QFETCH(QJsonArray, failed);
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;
        const QStringList arguments =
            QStringList{"download", "--index-link", server.baseLink(), "--to", folder.path()} +
            choices;

        const CliRun run = runCli(arguments + QStringList{"--json"});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(json(run).value("failed").toArray(), failed);
        // This also proves that the JSON was read: an empty "failed" array alone would match
        // output that does not parse.
        QVERIFY(!json(run).value("downloaded").toArray().isEmpty());

        const CliRun text = runCli(arguments);
        QCOMPARE(text.exitCode, exitCode);
        // Works in both directions: the line must be in the text report when a failure is
        // expected, and absent when none is.
        QCOMPARE(text.out.contains(QStringLiteral("  Gone: not found on the index\n")),
                 !failed.isEmpty());
    }

    // A full disk is told in the system's words, for a setup and for the update alike, and the
    // setups already stored stay.
    void fullDisk() {
#ifdef Q_OS_WIN
        QSKIP("Windows has no small file system a test can mount without administrator rights");
#endif
        // A trial run of "true" in the same kind of namespace. Any result but 0, including unshare
        // not being installed, skips the test.
        if (QProcess::execute("unshare", {"--user", "--map-root-user", "--mount", "true"}) != 0) {
            QSKIP("this system lets no process mount a small file system of its own");
        }
        TestHttpServer server;
        serveIndex(server);
        // 200,000 bytes cannot fit in a file system of 64 KiB, which is 65,536 bytes, so the
        // update has to fail even on an empty disk.
        server.setGeneratedFile("Resources/Setup_Torvane_1.3.0.exe", 200'000);
        // This folder is the mount point: sh receives its path as $0 and the command as $@, then
        // exec replaces the shell with the command. The small file system exists only inside that
        // namespace, so the test judges by the output and the requests, not by looking into the
        // folder.
        QTemporaryDir folder;
        // torvane-cli in a mount namespace of its own, where the folder is a file system of 64 KiB.
        const CliContext smallDisk{
            .environment =
                [&folder] {
                    // The update run is given no --to, so the folder for temporary files is
                    // pointed at the small disk as well.
                    QProcessEnvironment environment;
                    environment.insert("TMPDIR", folder.path());
                    return environment;
                }(),
            .wrapper = {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                        "mount -t tmpfs -o size=64k tmpfs \"$0\" && exec \"$@\"", folder.path()},
        };

        // Three setups of 50 KB (and Gone, not on the index): the first fills the disk, the second
        // fails, the third is left out.
        const CliRun download = runCli({"download", "--index-link", server.baseLink(), "--pack",
                                        "Base", "--pack", "Dev", "--to", folder.path()},
                                       smallDisk);
        // One setup of 50,000 bytes fits in 65,536 and two do not. The three not downloaded are
        // the setup that met the full disk, the one left out after it, and Gone.
        QCOMPARE(download.exitCode, 1);
        QVERIFY2(download.out.contains(QStringLiteral("Downloaded (1):")),
                 qPrintable(download.out));
        QVERIFY2(download.out.contains(QStringLiteral("Not downloaded (3):")),
                 qPrintable(download.out));
        // The setup that ran out of space carries the system's message; the one left out
        // afterwards carries the message that names the folder.
        QVERIFY2(download.out.contains(QStringLiteral(": No space left on device\n")),
                 qPrintable(download.out));
        QVERIFY2(download.out.contains(
                     QStringLiteral(": The disk of the folder '%1' is full.\n").arg(folder.path())),
                 qPrintable(download.out));
        // One report for the batch, naming the folder; none for each setup.
        QCOMPARE(download.err.count(QStringLiteral("Downloads stopped: ")), 1);
        QCOMPARE(download.err.count(QStringLiteral("Error while downloading")), 0);
        // Which setup comes first does not matter, so the requests are added up: two were sent,
        // and the third setup was never asked for.
        QCOMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe") +
                     server.requestCount("GET", "Setup_Browser_1.5.msi") +
                     server.requestCount("GET", "Setup_Compiler_3.1.exe"),
                 2);

        // Each run mounts a file system of its own, so this one starts empty and fails on the size
        // of the update alone.
        const CliRun update = runCli({"update", "--index-link", server.baseLink()}, smallDisk);
        QCOMPARE(update.exitCode, 1);
        QVERIFY2(
            update.err.contains(QStringLiteral("Setup_Torvane_1.3.0.exe: No space left on device")),
            qPrintable(update.err));
    }

    // A setup whose transfer breaks off twice is resumed each time and reported downloaded,
    // whole (the pauses before the resumptions make this test take 3 s).
    void brokenTransfersAreResumed() {
        TestHttpServer server;
        serveIndex(server);
        // The entity tag identifies this version of the file, so that a resumed transfer can be
        // known to continue the same content.
        server.setValidators("Setup_Editor_2.0.exe", "\"editor-2.0\"", {});
        // One number for each transfer to break: the first stops at 10,000 bytes, the second sends
        // 20,000 more and stops at 30,000, and the third sends the remaining 20,000. That makes
        // the three GET requests expected below.
        server.setFault("Setup_Editor_2.0.exe",
                        Fault{.method = "GET", .breakAfterBytes = {10'000, 20'000}});
        QTemporaryDir folder;

        const CliRun run = runCli({"download", "--index-link", server.baseLink(), "--select",
                                   "Editor", "--to", folder.path(), "--json"});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(json(run).value("downloaded").toArray().size(), 1);
        QCOMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 3);
        QVERIFY2(run.err.contains(QStringLiteral("at 10000 of 50000 bytes (attempt 1 of 5)")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("at 30000 of 50000 bytes (attempt 2 of 5)")),
                 qPrintable(run.err));
        QFile stored(folder.filePath("Setup_Editor_2.0.exe"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        QCOMPARE(bytes.size(), 50'000);
        // The expected byte is computed from its position, so a piece joined at the wrong offset
        // shows up even when the total length is right. The loop reports the first difference
        // only.
        for (qint64 i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != TestHttpServer::generatedByte(i)) {
                QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(i)));
            }
        }
    }

    // A transfer that resumes is told as it happens, and one that breaks off for good says what
    // happened and after how much, in the system's language (the pause before the resumption
    // makes this test take 1 s).
    void resumingAndBrokenTransfersAreTold_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("resuming");
        QTest::addColumn<QString>("brokenOff");
        // The line break at the start shows that the message has a line to itself. The expected
        // text for Compiler stops after the colon, because a reason follows that the test leaves
        // open.
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "\nEditor: Connection lost, resuming (1 of 5)…\n"
                                 << "\n  Compiler: The transfer broke off after 19 KiB: ";
        QTest::newRow("French") << "fr_FR.UTF-8"
                                << "\nEditor : Connexion perdue, reprise (1 sur 5)…\n"
                                << "\n  Compiler: Le transfert s'est interrompu après 19 Kio : ";
    }

    void resumingAndBrokenTransfersAreTold() {
        QFETCH(QString, language);
        QFETCH(QString, resuming);
        QFETCH(QString, brokenOff);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(language != u"en_US.UTF-8");
        TestHttpServer server;
        serveIndex(server);
        server.setValidators("Setup_Editor_2.0.exe", "\"editor-2.0\"", {});
        server.setFault("Setup_Editor_2.0.exe",
                        Fault{.method = "GET", .breakAfterBytes = {10'000}});
        // Compiler is given no entity tag and is dropped for good. 20,000 bytes are 19.5 KiB,
        // which the report shows rounded down as 19.
        server.setFault("Setup_Compiler_3.1.exe", Fault{.method = "GET", .dropAfterBytes = 20'000});
        QTemporaryDir folder;

        const CliRun run = runCli({"download", "--index-link", server.baseLink(), "--select",
                                   "Editor", "--select", "Compiler", "--to", folder.path()},
                                  {.language = language});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(resuming), qPrintable(run.out));
        QVERIFY2(run.out.contains(brokenOff), qPrintable(run.out));
        // The 20,000 bytes that did arrive for Compiler leave no file behind in the folder.
        QCOMPARE(filesIn(folder.path()), QStringList{"Setup_Editor_2.0.exe"});
    }

    // On a terminal, the live line says that a transfer resumes while it waits to.
    void liveLineSaysATransferResumes() {
        if (!canStart(QStringLiteral("script"), {QStringLiteral("--version")})) {
            QSKIP("no script(1) to make a terminal with");
        }
        TestHttpServer server;
        serveIndex(server);
        server.setValidators("Setup_Editor_2.0.exe", "\"editor-2.0\"", {});
        // A single break: the second request completes the file, so the run can end with status 0
        // and a finished live line.
        server.setFault("Setup_Editor_2.0.exe",
                        Fault{.method = "GET", .breakAfterBytes = {10'000}});
        QTemporaryDir folder;

        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--select", "Editor", "--to",
                    folder.path()},
                   {.wrapper = {"bash", "-c", R"sh(script -qec "$(printf '%q ' "$@")" /dev/null)sh",
                                "bash"}});

        QVERIFY2(run.exitCode == 0, qPrintable(run.out));
        // The bracket and "1 left" before the name place the message on the live line. The same
        // words in a log line or a progress line would not match.
        QVERIFY2(run.out.contains(QStringLiteral("] 1 left Editor: Connection lost, resuming (1 "
                                                 "of 5)…")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("[100%] 0 left")), qPrintable(run.out));
    }

    // Ctrl-C, SIGTERM and SIGHUP cancel the batch as the cancel button does, a request still
    // waiting for its answer included (the server would answer only after the run's wait).
    void interruptCancelsTheBatch_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("answerPending");
#ifdef Q_OS_WIN
        QTest::newRow("Windows") << 0 << false;
#else
        // Each signal gets two rows, because cancelling a transfer that is receiving data and
        // cancelling a request that has had no answer are different situations.
        for (const auto& [name, signal] :
             {std::pair{"Ctrl-C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}}) {
            QTest::addRow("%s, body under way", name) << signal << false;
            QTest::addRow("%s, answer pending", name) << signal << true;
        }
#endif
    }

    void interruptCancelsTheBatch() {
#ifdef Q_OS_WIN
        QSKIP("Windows delivers Ctrl-C to a console's process group only: a test cannot press it "
              "for one child");
#else
        QFETCH(int, signal);
        QFETCH(bool, answerPending);
        TestHttpServer server;
        serveIndex(server);
        // Both setups that Base leaves are held back, either by an answer that takes 120 seconds
        // or by a body that stops after 20,000 of 50,000 bytes. Neither can finish before the
        // signal arrives.
        for (const char* setup : {"Setup_Editor_2.0.exe", "Setup_Browser_1.5.msi"}) {
            server.setFault(setup, answerPending
                                       ? Fault{.method = "GET", .delayMs = 120'000}
                                       : Fault{.method = "GET", .stallAfterBytes = 20'000});
        }
        QTemporaryDir folder;

        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--pack", "Base", "--unselect",
                    "Gone", "--to", folder.path(), "--json"},
                   {.whileRunning = [&server, signal](QProcess& process) {
                       // The signal must not come before the batch has started, so the server has
                       // to see a request for either setup first. The pause that follows lets the
                       // first bytes arrive in the rows where the body is under way.
                       QTRY_VERIFY(server.requestCount("GET", "Setup_Editor_2.0.exe") +
                                       server.requestCount("GET", "Setup_Browser_1.5.msi") >
                                   0);
                       QTest::qWait(300);
                       ::kill(static_cast<pid_t>(process.processId()), signal);
                   }});

        QCOMPARE(run.exitCode, 1);
        const QJsonArray failed = json(run).value("failed").toArray();
        // Cancelling reports both setups, whatever stage each had reached. Gone is unselected and
        // does not add a third entry.
        QCOMPARE(failed.size(), 2);
        for (const QJsonValue& failure : failed) {
            QCOMPARE(failure.toObject().value("reason").toString(),
                     QStringLiteral("Cancelled by user"));
        }
        // Hidden files are listed too, so the empty result means that no partial file is left
        // under any name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
#endif
    }

    // A second Ctrl-C ends the process at once; the part file a killed run leaves is removed by
    // the next run into that folder, which downloads everything.
    void secondInterruptEndsAtOnceAndTheNextRunCleansUp() {
#ifdef Q_OS_WIN
        QSKIP("Windows delivers Ctrl-C to a console's process group only");
#else
        TestHttpServer server;
        serveIndex(server);
        server.setFault("Setup_Editor_2.0.exe", Fault{.method = "GET", .stallAfterBytes = 20'000});
        QTemporaryDir folder;
        // The same arguments serve all three runs, so each one meets the folder as the run before
        // left it.
        const QStringList arguments{"download", "--index-link", server.baseLink(), "--select",
                                    "Editor",   "--to",         folder.path()};

        const CliRun twice =
            runCli(arguments, {.whileRunning = [&server](QProcess& process) {
                       QTRY_COMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 1);
                       // Both pending when the process runs again: the second comes before
                       // the first is handled.
                       const auto pid = static_cast<pid_t>(process.processId());
                       ::kill(pid, SIGSTOP);
                       ::kill(pid, SIGINT);
                       ::kill(pid, SIGTERM);
                       ::kill(pid, SIGCONT);
                   }});
        QCOMPARE(twice.exitCode, -1); // ended by the signal

        const CliRun killed =
            runCli(arguments, {.whileRunning = [&server](QProcess& process) {
                       // The count includes the request of the first run, so 2 means that this
                       // process has sent its own.
                       QTRY_COMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 2);
                       // Gives the first 20,000 bytes time to arrive, so that a part file exists
                       // when the process is killed.
                       QTest::qWait(300);
                       process.kill();
                   }});
        QCOMPARE(killed.exitCode, -1);
        // kill() sends SIGKILL, which a process cannot handle, so the command has no chance to
        // remove the file itself. Without this check the clean-up tested below might have had
        // nothing to remove.
        QVERIFY2(!QDir(folder.path()).entryList({"torvane-*.part"}, QDir::Files).isEmpty(),
                 "a killed run leaves its part file");

        // The stall has to go, or the last run would hang on the same setup as the two before it.
        server.clearFaults();
        const CliRun next = runCli(arguments);
        QCOMPARE(next.exitCode, 0);
        // Exactly one file, hidden ones included: the new setup is stored and the old part file is
        // gone.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Setup_Editor_2.0.exe"});
#endif
    }

    void usageAndIndexErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown pack") << QStringList{"--pack", "Devv", "--to", "."} << 2
                                      << "unknown pack 'Devv'; did you mean: Dev";
        // Only the case of the first letter differs, so this row shows that names are matched
        // exactly and that the near miss is offered as a suggestion.
        QTest::newRow("unknown software") << QStringList{"--select", "editor", "--to", "."} << 2
                                          << "unknown software 'editor'; did you mean: Editor";
        QTest::newRow("no folder") << QStringList{"--pack", "Dev"} << 2 << "no download folder";
        QTest::newRow("empty folder name")
            << QStringList{"--pack", "Dev", "--to", ""} << 2 << "--to needs a folder";
        // FILE and MISSING stand for paths that exist only once the test has made its temporary
        // folder; the test puts the real ones in, both in the arguments and in the expected
        // message.
        QTest::newRow("folder that is a file")
            << QStringList{"--pack", "Dev", "--to", "FILE"} << 2
            << "cannot download into FILE: it is a file, not a folder";
        QTest::newRow("folder whose parent is a file")
            << QStringList{"--pack", "Dev", "--to", "FILE/sub"} << 2
            << "cannot download into FILE/sub: FILE is a file, not a folder";
        QTest::newRow("folder whose parent is missing")
            << QStringList{"--pack", "Dev", "--to", "MISSING/sub"} << 2
            << "cannot download into MISSING/sub: its parent folder MISSING does not exist";
        // Status 3 is for an index that cannot be reached, while the mistakes in the arguments
        // above give 2. The word "unreachable" is replaced by a link before the run.
        QTest::newRow("index unreachable")
            << QStringList{"--index-link", "unreachable", "--to", "."} << 3
            << "Error: Connection refused";
    }

    void usageAndIndexErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestHttpServer server;
        serveIndex(server);
        arguments.replaceInStrings(QStringLiteral("unreachable"), unreachableLink());
        QTemporaryDir place;
        QVERIFY(writeFile(place.filePath("a file"), "x"));
        const QString file = QDir::toNativeSeparators(place.filePath("a file"));
        const QString missing = QDir::toNativeSeparators(place.filePath("missing"));
        // The forms with a slash are replaced first, so that the slash becomes the system's
        // separator: "FILE/sub" ends in "a file\sub" on Windows. Replacing the bare word first
        // would leave the slash as it is, and the message would not match there.
        const auto placed = [&](QString text) {
            return text.replace(QStringLiteral("FILE/"), file + QDir::separator())
                .replace(QStringLiteral("FILE"), file)
                .replace(QStringLiteral("MISSING/"), missing + QDir::separator())
                .replace(QStringLiteral("MISSING"), missing);
        };
        for (QString& argument : arguments) {
            argument = placed(argument);
        }
        message = placed(message);
        // The row with the unreachable link brings its own --index-link; the others get the
        // working server, so that they fail for the reason they name.
        if (!arguments.contains(QStringLiteral("--index-link"))) {
            arguments << "--index-link" << server.baseLink();
        }
        const CliRun run = runCli(QStringList{"download"} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // In no row may the command have created the missing parent folder to make the path work.
        QVERIFY(!QFileInfo::exists(missing));
    }

    // A script reads standard output: with --json it holds one JSON document and nothing else,
    // whatever fails while the batch goes on (a connection reset, a late answer).
    void jsonIsTheWholeOutput() {
        TestHttpServer server;
        serveIndex(server);
        server.setFault("Setup_Editor_2.0.exe", Fault{.method = "GET", .resetConnection = true});
        // Its length comes late: the batch is still on when the flag is reset a second later.
        server.setFault("Setup_Browser_1.5.msi", Fault{.method = "HEAD", .delayMs = 1500});
        QTemporaryDir folder;

        const CliRun run = runCli({"download", "--index-link", server.baseLink(), "--pack", "Base",
                                   "--unselect", "Gone", "--to", folder.path(), "--json"});

        // Editor's connection is reset, so the batch as a whole fails even though Browser only
        // comes late.
        QCOMPARE(run.exitCode, 1);
        QJsonParseError error;
        // Parsed here and not through json(), which drops the error. Text before or after the
        // document makes the parse fail, so a stray line on standard output is caught.
        QJsonDocument::fromJson(run.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
    }

    // Output that cannot be written (a full disk) fails the command, whatever else went well.
    void outputThatCannotBeWritten_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("catalogue") << QStringList{"catalogue", "--json"};
        QTest::newRow("catalogue table") << QStringList{"catalogue"};
        QTest::newRow("download") << QStringList{"download", "--select", "Editor", "--json"};
    }

    void outputThatCannotBeWritten() {
#ifdef Q_OS_WIN
        QSKIP("Windows has no device that is always full");
#endif
        QFETCH(QStringList, command);
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;
        // catalogue takes the first two of these extra arguments, the index link, and download
        // takes all four, so that it also gets a folder.
        const CliRun run = runCli(
            command + QStringList{"--index-link", server.baseLink(), "--to", folder.path()}.mid(
                          0, command.first() == u"download" ? 4 : 2),
            {.standardOutputFile = QStringLiteral("/dev/full")});
        // Each write to /dev/full fails for lack of space. The status is 4 for this alone, even
        // when the setup itself was stored.
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains(
                     "torvane-cli: the output could not be written: No space left on device\n"),
                 qPrintable(run.err));
    }

    // The index cannot be reached: catalogue and download say it in the same words, those of the
    // connectivity dialog.
    // Behind the system's proxy (here from the environment), every request goes through it:
    // the index's host does not even resolve, and the setup arrives whole all the same.
    void throughTheSystemProxy() {
#ifdef Q_OS_WIN
        QSKIP("Windows takes its proxy from its own settings, not from the environment");
#else
        // The test server plays the proxy: it answers requests for another host with its own
        // files, and counts them separately.
        TestHttpServer proxy;
        serveIndex(proxy);
        QTemporaryDir folder;
        QProcessEnvironment environment;
        // Programs differ in which spelling of these variables they read, so both are set.
        for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
            environment.insert(QString::fromLatin1(name), proxy.baseLink());
        }
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            environment.insert(QString::fromLatin1(name), QString());
        }

        // Names under .invalid are reserved and never resolve, so the download can only succeed if
        // the proxy is asked.
        const CliRun run = runCli({"download", "--index-link", "http://torvane-index.invalid/",
                                   "--select", "Editor", "--to", folder.path()},
                                  {.environment = environment});

        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(proxy.proxiedRequests() > 0);
        // Equal counts show that no request went to the server directly, whether for the listing,
        // the packs or the setup.
        QCOMPARE(proxy.proxiedRequests(), proxy.totalRequests());
        QFile stored(folder.filePath("Setup_Editor_2.0.exe"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.size(), 50'000);
#endif
    }

    void unreachableIndexIsToldAlike() {
        const QString link = unreachableLink();
        QStringList said;
        // Both commands are given the same link, so the port in their messages is the same and the
        // texts can be compared word for word.
        for (const QStringList& command :
             {QStringList{"catalogue"}, QStringList{"download", "--to", "."}}) {
            const CliRun run = runCli(command + QStringList{"--index-link", link});
            QCOMPARE(run.exitCode, 3);
            QStringList lines = run.err.split(u'\n');
            // Log lines begin with a bracket and are taken out, which leaves the message meant for
            // the user.
            lines.removeIf([](const QString& line) { return line.startsWith(u'['); });
            said << lines.join(u'\n');
        }
        QCOMPARE(said[0], said[1]);
        // A server that refuses the connection is down, not the PC: it is named.
        const QUrl url(link);
        QVERIFY2(
            said[0].contains(
                QStringLiteral("The server 127.0.0.1:%1 could not be reached").arg(url.port())) &&
                said[0].contains(QStringLiteral("Error: Connection refused")) &&
                !said[0].contains(QStringLiteral("The PC does not seem to be connected")),
            qPrintable(said[0]));
    }

    // Names from the index reach the terminal escaped: an escape sequence or a bell in them acts
    // on nothing, in the table, the progress, the report and the log lines.
    void controlCharactersAreShownEscaped() {
        TestHttpServer server;
        // The listing is HTML, so the escape character and the bell are written as the references
        // &#27; and &#7;. The file below is registered under the decoded name, with the real
        // characters in it.
        server.setListing({},
                          {"Resources/", "Setup_Editor_2.0.exe", "Setup_Evil&#27;[2J&#7;_1.0.exe"});
        server.setListing("Resources/", {"packs.csv"});
        server.setGeneratedFile("Setup_Editor_2.0.exe", 1000);
        server.setGeneratedFile(QStringLiteral("Setup_Evil\x1b[2J\x07_1.0.exe"), 1000);
        // Here the characters are raw bytes, one of them in a pack's name. A \x escape in C++
        // takes in every hexadecimal digit that follows, so it matters that the next characters,
        // such as P, are not such digits.
        server.setFile("Resources/packs.csv",
                       "Software;Base;Bad\x07Pack\nEditor;x\nEvil\x1b[2J\x07;x;x\n");
        QTemporaryDir folder;

        // The catalogue's table; the download's progress, report and log lines.
        for (const QStringList& command :
             {QStringList{"catalogue"},
              QStringList{"download", "--pack", "Base", "--to", folder.path()}}) {
            const CliRun run = runCli(command + QStringList{"--index-link", server.baseLink()});
            const QString all = run.out + run.err;
            QVERIFY2(!all.contains(u'\x1b') && !all.contains(u'\x07'), qPrintable(all));
            // The name stays recognisable: the escape character appears as the four visible
            // characters \x1B, with the digits in upper case.
            QVERIFY2(run.out.contains(QStringLiteral("Evil\\x1B[2J\\x07")), qPrintable(run.out));
            // Only the download is expected to log the name, and only the catalogue's table shows
            // the names of packs.
            if (command[0] == u"download") {
                QVERIFY2(run.err.contains(QStringLiteral("Evil\\x1B[2J\\x07")),
                         qPrintable(run.err));
            } else {
                QVERIFY2(run.out.contains(QStringLiteral("Bad\\x07Pack")), qPrintable(run.out));
            }
        }
    }

    void updateCheck() {
        TestHttpServer server;
        serveIndex(server);
        // serveIndex offers 1.3.0, which counts as newer than the program, and status 10 says that
        // an update exists. With 1.2.1 on offer instead the status is 0. The expectations
        // therefore hold for a program version from 1.2.1 up to, but not including, 1.3.0.
        QCOMPARE(runCli({"update", "--check", "--index-link", server.baseLink()}).exitCode, 10);
        // Setting the listing again replaces the earlier one, so 1.3.0 is no longer offered.
        server.setListing("Resources/", {"packs.csv", "Setup_Torvane_1.2.1.exe"});
        const CliRun upToDate = runCli({"update", "--check", "--index-link", server.baseLink()});
        QCOMPARE(upToDate.exitCode, 0);
        QCOMPARE(upToDate.out, QStringLiteral("Torvane is up to date.\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
