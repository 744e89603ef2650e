#include "net/errors.h"
#include "state/stored_file_name.h"
#include "state_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace torvane;
using Fault = TestHttpServer::Fault;

namespace {

// Runs a batch and waits until every software has been handled.
void runBatch(StateFixture& f) {
    runTask(f.state->download());
    QTRY_VERIFY_WITH_TIMEOUT(f.state->pendingDownloads == 0, 20'000);
}

QString setupPath(const QString& name) {
    return QStringLiteral("Setup_%1_1.0.exe").arg(name);
}

} // namespace

class TestDownloadRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Successes, an HTTP error and a dropped transfer in one batch: each software ends once, the
    // failures get their dialogs, the end dialog lists everything.
    void batchWithSuccessesAndFailures() {
        StateFixture f;
        f.serveSetups({"Good", "Missing", "Dropped", "Also good"});
        f.server.setFault(setupPath("Missing"), Fault{.method = "GET", .status = 404});
        f.server.setFault(setupPath("Dropped"), Fault{.method = "GET", .dropAfterBytes = 5000});
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.software("Good")->status, DownloadStatus::Ended);
        QCOMPARE(f.software("Also good")->status, DownloadStatus::Ended);
        QCOMPARE(f.software("Missing")->status, DownloadStatus::Error);
        QCOMPARE(f.software("Dropped")->status, DownloadStatus::Error);
        QCOMPARE(f.software("Good")->progress.value(), 1.0);
        QCOMPARE(QFileInfo(f.storedFile("Good")).size(), 100'000);
        QCOMPARE(QFileInfo(f.storedFile("Also good")).size(), 100'000);
        QVERIFY(!QFileInfo::exists(f.storedFile("Missing")));
        QVERIFY(!QFileInfo::exists(f.storedFile("Dropped")));
        QCOMPARE(QDir(*f.state->downloadDirectory).entryList(QDir::Files).size(), 2);

        QStringList kinds = f.dialogs.kinds();
        QCOMPARE(kinds.takeLast(), QStringLiteral("download end"));
        kinds.sort();
        QCOMPARE(kinds, (QStringList{"connectivity", "simple error"}));
        for (const auto& shown : f.dialogs.shown) {
            if (shown.kind == u"simple error") {
                QCOMPARE(shown.title, QStringLiteral("Error while downloading Missing"));
                QVERIFY2(shown.text.startsWith(QStringLiteral("Error: HTTP status 404")),
                         qPrintable(shown.text));
            } else if (shown.kind == u"connectivity") {
                QCOMPARE(shown.title, QStringLiteral("Error while downloading softwares"));
            }
        }
        const QString end = f.dialogs.shown.last().text;
        QVERIFY2(end.contains(QStringLiteral("Good")) && end.contains(QStringLiteral("Also good")),
                 qPrintable(end));
        QVERIFY2(end.section(QStringLiteral("failed: "), 1).split(QStringLiteral(", ")).size() == 2,
                 qPrintable(end));
        QVERIFY(f.state->succeededDownloads.isEmpty() && f.state->failedDownloads.isEmpty());
        // A failed software keeps the progress it had reached.
        const double dropped = f.software("Dropped")->progress.value().value_or(-1);
        QVERIFY2(dropped > 0 && dropped < 1, qPrintable(QString::number(dropped)));

        for (const char* name : {"Good", "Missing", "Dropped", "Also good"}) {
            QCOMPARE(f.log.lines
                         .filter(QStringLiteral("[INFO] End of downloading '%1'")
                                     .arg(QString::fromUtf8(name)))
                         .size(),
                     1);
        }
        QCOMPARE(
            f.log.lines.filter(QStringLiteral("[WARNING] Missing could not be downloaded. Error: "))
                .size(),
            1);
    }

    void burstOfNetworkErrorsShowsOneDialog() {
        StateFixture f;
        f.serveSetups({"A", "B", "C"});
        for (const char* name : {"A", "B", "C"}) {
            f.server.setFault(setupPath(QString::fromUtf8(name)), Fault{.resetConnection = true});
        }
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"connectivity", "download end"}));
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("succeeded: ; failed: A, B, C"));
        QVERIFY(f.state->recentConnectionError.error());
    }

    void cancelWhileOneStreamsAndOthersWait() {
        StateFixture f;
        f.serveSetups({"A", "B", "C"}, 1'000'000);
        f.server.setFault(setupPath("A"), Fault{.method = "GET", .stallAfterBytes = 300'000});
        f.server.setFault(setupPath("B"), Fault{.method = "HEAD", .delayMs = 100});
        f.server.setFault(setupPath("C"), Fault{.method = "HEAD", .delayMs = 200});
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runTask(f.state->download());
        QTRY_VERIFY(f.software("A")->progress.value().value_or(0) > 0.2);
        QTRY_COMPARE(f.state->downloadManager.queuedCount(), 3);
        f.state->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(f.state->pendingDownloads == 0, 10'000);

        for (const char* name : {"A", "B", "C"}) {
            QCOMPARE(f.software(QString::fromUtf8(name))->status, DownloadStatus::NotStarted);
            QCOMPARE(f.software(QString::fromUtf8(name))->progress.value(), 0.0);
            QVERIFY(!QFileInfo::exists(f.storedFile(QString::fromUtf8(name))));
        }
        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("succeeded: ; failed: A, B, C"));
        QCOMPARE(f.log.lines.filter(QStringLiteral("could not be downloaded. Cancelled by user."))
                     .size(),
                 3);
        QCOMPARE(f.state->progressNotifier.value(), 0.0);
        QVERIFY(QDir(*f.state->downloadDirectory).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void downloadedSoftwareWhoseFileIsThereIsSkipped() {
        StateFixture f;
        f.serveSetups({"A", "B"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        runBatch(f);
        QCOMPARE(f.server.requestCount("GET", setupPath("A")), 1);

        QFile::remove(f.storedFile("B"));
        f.dialogs.shown.clear();
        runBatch(f);

        QCOMPARE(f.server.requestCount("GET", setupPath("A")), 1);
        QCOMPARE(f.server.requestCount("GET", setupPath("B")), 2);
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("succeeded: B; failed: "));

        f.dialogs.shown.clear();
        runBatch(f);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void selection_data() {
        QTest::addColumn<bool>("packActive");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("unselected");
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("in an active pack") << true << false << false << true;
        QTest::newRow("in no active pack") << false << false << false << false;
        QTest::newRow("selected by hand") << false << true << false << true;
        QTest::newRow("unselected by hand") << true << false << true << false;
        QTest::newRow("unselected wins") << true << true << true << false;
    }

    void selection() {
        QFETCH(bool, packActive);
        QFETCH(bool, selected);
        QFETCH(bool, unselected);
        QFETCH(bool, downloaded);
        StateFixture f;
        f.serveSetups({"A"});
        QVERIFY(f.refresh());
        f.state->packActivations[0] = packActive;
        f.software("A")->manuallySelected = selected;
        f.software("A")->manuallyUnselected = unselected;
        runBatch(f);
        QCOMPARE(f.server.requestCount("GET", setupPath("A")), downloaded ? 1 : 0);
        QCOMPARE(f.dialogs.kinds(), downloaded ? QStringList{"download end"} : QStringList{});
    }

    // The folder cannot be created: the user picks another, which is checked before the batch.
    void folderThatCannotBeCreated() {
        StateFixture f;
        f.serveSetups({"A"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        const QString base = f.folder.path();
        f.state->downloadDirectory = base + QStringLiteral("/no/parent/Setups/");
        f.dialogs.folderChoices = {base + QStringLiteral("\\also\\missing"),
                                   base + QStringLiteral("\\chosen")};
        QDir(base).mkdir(QStringLiteral("chosen"));

        runBatch(f);

        QCOMPARE(f.state->downloadDirectory, base + QStringLiteral("/chosen/"));
        QVERIFY(QFileInfo::exists(base + QStringLiteral("/chosen/Setup_A_1.0.exe")));
        QCOMPARE(f.dialogs.kinds(),
                 (QStringList{"folder choice", "folder choice", "download end"}));

        // No folder chosen: the batch does not start.
        f.state->downloadDirectory = base + QStringLiteral("/no/parent/Setups/");
        f.dialogs.shown.clear();
        runBatch(f);
        QCOMPARE(f.dialogs.kinds(), (QStringList{"folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[1].title, QStringLiteral("Downloading cancelled"));
        QCOMPARE(f.server.requestCount("GET", setupPath("A")), 1);
    }

    void storedNamesThatCouldEscapeAreRefused_data() {
        QTest::addColumn<QString>("indexPath");
        QTest::addColumn<bool>("refused");
        QTest::newRow("folders joined") << "Tools/Drivers/Setup_A_1.0.exe" << false;
        QTest::newRow("backslash") << "Setup_A\\..\\..\\evil_1.0.exe" << true;
        QTest::newRow("drive") << "C:evil_1.0.exe" << true;
        QTest::newRow("stream") << "Setup_A_1.0.exe:hidden" << true;
        QTest::newRow("device") << "NUL.exe" << true;
        QTest::newRow("device in lower case") << "com1.txt" << true;
        QTest::newRow("not a device") << "CONSOLE.exe" << false;
        QTest::newRow("control character") << "Setup\tA_1.0.exe" << true;
        QTest::newRow("question mark") << "Setup_A?_1.0.exe" << true;
        QTest::newRow("dot dot") << ".." << true;
        QTest::newRow("final dot") << "Setup_A_1.0.exe." << true;
    }

    void storedNamesThatCouldEscapeAreRefused() {
        QFETCH(QString, indexPath);
        QFETCH(bool, refused);
        const QString name = storedFileName(indexPath);
        bool thrown = false;
        try {
            checkStoredFileName(name);
        } catch (const FormatError&) {
            thrown = true;
        }
        QCOMPARE(thrown, refused);
    }

    void refusedNameFailsItsSoftwareAndWritesNothing() {
        StateFixture f;
        f.server.setListing({}, {"Resources/", "NUL.exe"});
        f.server.setListing("Resources/", {"packs.csv"});
        f.server.setFile("NUL.exe", "MZ");
        f.server.setFile("Resources/packs.csv", "S;Base\nNUL.exe [unversioned];x\n");
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "download end"}));
        QVERIFY2(f.dialogs.shown[0].text.contains(QStringLiteral("cannot be stored")),
                 qPrintable(f.dialogs.shown[0].text));
        QCOMPARE(f.server.requestCount("HEAD", "NUL.exe") + f.server.requestCount("GET", "NUL.exe"),
                 0);
        QVERIFY(!QFileInfo::exists(*f.state->downloadDirectory + QStringLiteral("NUL.exe")));
    }
};

QTEST_GUILESS_MAIN(TestDownloadRun)
#include "test_download_run.moc"
