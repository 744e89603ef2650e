#include "catalogue/software.h"
#include "download/single_download.h"
#include "download_test_support.h"
#include "net/errors.h"
#include "platform/file_lock.h"
#include "state/stored_file_name.h"
#include "state_fixture.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace torvane;
using Fault = TestHttpServer::Fault;

Q_DECLARE_METATYPE(TestHttpServer::Fault)

namespace {

// Runs a batch and waits until every software has been handled.
void runBatch(StateFixture& f) {
    runTask(f.state->download());
    QTRY_VERIFY_WITH_TIMEOUT(f.state->pendingDownloads == 0, 20'000);
}

QString setupPath(const QString& name) {
    return QStringLiteral("Setup_%1_1.0.exe").arg(name);
}

// The requests with `method` the server has had for the setups of `names`.
int requestsFor(const StateFixture& f, const QByteArray& method,
                std::initializer_list<const char*> names) {
    int count = 0;
    for (const char* name : names) {
        count += f.server.requestCount(method, setupPath(QString::fromUtf8(name)));
    }
    return count;
}

// Windows takes names that differ only by case for one file.
#ifdef Q_OS_WIN
constexpr bool caseInsensitiveNames = true;
#else
constexpr bool caseInsensitiveNames = false;
#endif

// The names an end dialog lists in one section ("failed" or "cancelled"), sorted: software that
// end together are listed in the order they end.
QStringList sortedNames(const QString& report, const QString& section) {
    for (const QString& part : report.split(QStringLiteral("; "))) {
        if (part.startsWith(section + QStringLiteral(": "))) {
            QStringList names = part.mid(section.size() + 2).split(QStringLiteral(", "));
            names.sort();
            return names;
        }
    }
    return {};
}

} // namespace

class TestDownloadRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Failures of every kind in one batch, beside successes: names that cannot be stored (the
    // first and the last software, which fail before any wait), two 404s, a 500 and a dropped
    // transfer, and successes whose length probes fail (dropped, answered with a body). Every
    // software is counted before any ends, handled once, and listed once in the one end dialog.
    void batchWithSuccessesAndFailures() {
        StateFixture f;
        const QStringList versioned{"Good",    "Missing",  "Gone",      "Broken",
                                    "Dropped", "Headless", "Talkative", "Also good"};
        QStringList links{"Resources/", "NUL.exe", "COM1.txt"};
        for (const QString& name : versioned) {
            f.server.setGeneratedFile(setupPath(name), 100'000);
            links << setupPath(name).replace(u' ', QStringLiteral("%20"));
        }
        f.server.setListing({}, links);
        f.server.setListing("Resources/", {"packs.csv"});
        f.server.setFile("Resources/packs.csv", "S;Base\nNUL.exe [unversioned];x\nGood;x\n"
                                                "Missing;x\nGone;x\nBroken;x\nDropped;x\n"
                                                "Headless;x\nTalkative;x\nAlso good;x\n"
                                                "COM1.txt [unversioned];x\n");
        f.server.setFault(setupPath("Missing"), Fault{.method = "GET", .status = 404});
        f.server.setFault(setupPath("Gone"), Fault{.status = 404});
        f.server.setFault(setupPath("Broken"), Fault{.method = "GET", .status = 500});
        f.server.setFault(setupPath("Dropped"), Fault{.method = "GET", .dropAfterBytes = 5000});
        f.server.setFault(setupPath("Headless"), Fault{.method = "HEAD", .resetConnection = true});
        f.server.setFault(setupPath("Talkative"), Fault{.method = "HEAD", .headBodyAfterMs = 20});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QSignalSpy failed(f.state.get(), &MyHomePageState::softwareFailed);
        QSignalSpy runEnded(f.state.get(), &MyHomePageState::downloadRunEnded);

        runBatch(f);

        const QStringList failures{"NUL.exe", "Missing", "Gone", "Broken", "Dropped", "COM1.txt"};
        for (const QString& name : failures) {
            QCOMPARE(f.software(name)->status, DownloadStatus::Error);
        }
        for (const char* name : {"Good", "Headless", "Talkative", "Also good"}) {
            QCOMPARE(f.software(QString::fromUtf8(name))->status, DownloadStatus::Ended);
            QCOMPARE(f.software(QString::fromUtf8(name))->progress.value(), 1.0);
            QCOMPARE(QFileInfo(f.storedFile(QString::fromUtf8(name))).size(), 100'000);
        }
        QCOMPARE(QDir(*f.state->downloadDirectory).entryList(QDir::Files | QDir::Hidden).size(), 4);

        // One end dialog, last, listing every software once.
        QStringList kinds = f.dialogs.kinds();
        QCOMPARE(kinds.takeLast(), QStringLiteral("download end"));
        QVERIFY(!kinds.contains(QStringLiteral("download end")));
        const QString end = f.dialogs.shown.last().text;
        QStringList succeeded = end.section(QStringLiteral("; failed: "), 0, 0)
                                    .section(QStringLiteral("succeeded: "), 1)
                                    .split(QStringLiteral(", "));
        QStringList endFailures =
            end.section(QStringLiteral("; failed: "), 1).split(QStringLiteral(", "));
        succeeded.sort();
        endFailures.sort();
        QCOMPARE(succeeded, (QStringList{"Also good", "Good", "Headless", "Talkative"}));
        QStringList expectedFailures = failures;
        expectedFailures.sort();
        QCOMPARE(endFailures, expectedFailures);
        QCOMPARE(runEnded.size(), 1);
        QVERIFY(f.state->succeededDownloads.isEmpty() && f.state->failedDownloads.isEmpty());

        // Each failure once, with its reason, told as it happens and again in the end dialog,
        // which is the only dialog of the batch.
        QCOMPARE(failed.size(), failures.size());
        QHash<QString, QString> reasons;
        for (const QList<QVariant>& emission : failed) {
            reasons.insert(emission[0].toString(), emission[1].toString());
        }
        QVERIFY(reasons.value("NUL.exe").contains(QStringLiteral("cannot be stored")));
        QVERIFY(reasons.value("Gone").startsWith(QStringLiteral("HTTP status 404")));
        QVERIFY(reasons.value("Broken").startsWith(QStringLiteral("HTTP status 500")));
        QVERIFY(kinds.isEmpty());
        QCOMPARE(f.dialogs.endReasons, reasons);
        // A failed software keeps the progress it had reached.
        const double dropped = f.software("Dropped")->progress.value().value_or(-1);
        QVERIFY2(dropped > 0 && dropped < 1, qPrintable(QString::number(dropped)));

        // Every software is queued before any ends, and ends once.
        const QStringList log = f.log.lines;
        const auto firstEnd = std::find_if(log.begin(), log.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("[INFO] End of downloading "));
        });
        QCOMPARE(std::count_if(log.begin(), firstEnd,
                               [](const QString& line) {
                                   return line.startsWith(
                                       QStringLiteral("[INFO] Beggining of downloading "));
                               }),
                 10);
        for (const QString& name :
             failures + QStringList{"Good", "Headless", "Talkative", "Also good"}) {
            QCOMPARE(log.filter(QStringLiteral("[INFO] End of downloading '%1'").arg(name)).size(),
                     1);
        }
        QCOMPARE(
            log.filter(QStringLiteral("[WARNING] Missing could not be downloaded. Error: ")).size(),
            1);
    }

    // Every software the choices ask for that the batch does not download is listed in the end
    // dialog with why, in the run's language: a failure, a setup not on the index, one the index
    // does not offer. A software nothing asks for is not listed.
    void everyChosenSoftwareNotDownloadedSaysWhy_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("statusStart");
        QTest::newRow("English") << Language::English << "HTTP status 404";
        QTest::newRow("French") << Language::French << "Statut HTTP 404";
    }

    void everyChosenSoftwareNotDownloadedSaysWhy() {
        QFETCH(Language, language);
        QFETCH(QString, statusStart);
        StateFixture f;
        f.state->language = language;
        f.dialogs.setLanguage(language);
        f.serveSetups({"Good", "Gone", "Refused"});
        f.server.setFile("Resources/packs.csv",
                         "Software;Base\nGood;x\nGone;x\nRefused;x\nGhost;x\nIdle;\n");
        f.server.setFault(setupPath("Gone"), Fault{.method = "GET", .status = 404});
        QVERIFY(f.refresh());
        // What a refresh with an index key makes of a setup its signed checksums leave out.
        for (auto& software : f.state->softwares) {
            if (software->name == u"Refused") {
                auto refused =
                    std::make_shared<Software>(software->name, std::nullopt, software->packs);
                refused->notOfferedReason = [](Language shown) {
                    return texts::setupNotInSignedChecksums.filled(shown, setupPath("Refused"));
                };
                software = refused;
            }
        }
        f.activateAllPacks();
        QSignalSpy failed(f.state.get(), &MyHomePageState::softwareFailed);

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QCOMPARE(f.dialogs.shown.last().text,
                 QStringLiteral("succeeded: Good; failed: Refused, Ghost, Gone"));
        QCOMPARE(f.dialogs.endReasons.value("Ghost"), texts::notFoundOnIndex.get(language));
        QCOMPARE(f.dialogs.endReasons.value("Refused"),
                 texts::setupNotInSignedChecksums.filled(language, setupPath("Refused")));
        QVERIFY2(f.dialogs.endReasons.value("Gone").startsWith(statusStart),
                 qPrintable(f.dialogs.endReasons.value("Gone")));
        QCOMPARE(f.software("Gone")->status, DownloadStatus::Error);
        // Told as they happen in the same words.
        QCOMPARE(failed.size(), 3);
        for (const QList<QVariant>& emission : failed) {
            QCOMPARE(emission[1].toString(), f.dialogs.endReasons.value(emission[0].toString()));
        }
    }

    // A batch whose only chosen software is not on the index downloads nothing and says why.
    void aBatchOfSoftwareNotOnTheIndexSaysWhy() {
        StateFixture f;
        f.serveSetups({"Good"});
        f.server.setFile("Resources/packs.csv", "Software;Base;Other\nGood;;x\nGhost;x;\n");
        QVERIFY(f.refresh());
        f.state->packActivations[0] = true;
        QSignalSpy runEnded(f.state.get(), &MyHomePageState::downloadRunEnded);
        const int requestsBefore = f.server.totalRequests();

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("succeeded: ; failed: Ghost"));
        QCOMPARE(f.dialogs.endReasons.value("Ghost"), QStringLiteral("not found on the index"));
        QCOMPARE(runEnded.size(), 1);
        QCOMPARE(f.server.totalRequests(), requestsBefore);
        QVERIFY(f.state->failedDownloads.isEmpty());
    }

    // A transfer that breaks off and resumes says so in its software while it waits and asks
    // again, and no more once its bytes flow again.
    void aResumingTransferSaysSo() {
        StateFixture f;
        f.settings.network.resumePause = std::chrono::milliseconds(50);
        f.useRunner(f.runner);
        f.serveSetups({"Big"}, 300'000);
        f.server.setValidators(setupPath("Big"), "\"v1\"", {});
        f.server.setFault(setupPath("Big"), Fault{.breakAfterBytes = {50'000, 50'000}});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QList<int> seen;
        connect(f.state.get(), &MyHomePageState::changed, this, [&f, &seen] {
            const int resumption = f.software("Big")->resumption;
            if (seen.isEmpty() || seen.last() != resumption) {
                seen << resumption;
            }
        });

        runBatch(f);

        QCOMPARE(f.software("Big")->status, DownloadStatus::Ended);
        QCOMPARE(seen, (QList<int>{0, 1, 0, 2, 0}));
        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
    }

    // A transfer that breaks off for good says what happened and after how much, in the user's
    // language, never that the server cannot be reached: it delivered. It fails its software
    // only, beside a setup the server does not have; the others are downloaded.
    void aBrokenTransferSaysWhatHappened_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("resumable");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("dropped") << Language::English
                                 << Fault{.method = "GET", .dropAfterBytes = 300'000} << false
                                 << "The transfer broke off after 292 KiB: ";
        QTest::newRow("dropped, in French")
            << Language::French << Fault{.method = "GET", .dropAfterBytes = 300'000} << false
            << "Le transfert s'est interrompu après 292 Kio : ";
        QTest::newRow("dropped at every resumption")
            << Language::English << Fault{.method = "GET", .dropAfterBytes = 200'000} << true
            << "The transfer broke off after 1.1 MiB: ";
        QTest::newRow("stalled") << Language::English
                                 << Fault{.method = "GET", .stallAfterBytes = 300'000} << false
                                 << "The server stopped answering after 292 KiB: Connection "
                                    "timed out";
        QTest::newRow("stalled, in French")
            << Language::French << Fault{.method = "GET", .stallAfterBytes = 300'000} << false
            << "Le serveur a cessé de répondre après 292 Kio : La connexion a expiré";
    }

    void aBrokenTransferSaysWhatHappened() {
        QFETCH(Language, language);
        QFETCH(Fault, fault);
        QFETCH(bool, resumable);
        QFETCH(QString, reasonStart);
        StateFixture f(std::chrono::milliseconds(500));
        f.settings.network.resumePause = std::chrono::milliseconds(10);
        f.useRunner(f.runner);
        f.state->language = language;
        f.dialogs.setLanguage(language);
        f.serveSetups({"Before", "Big", "Missing", "After"}, 2'000'000);
        f.server.setFault(setupPath("Big"), fault);
        f.server.setFault(setupPath("Missing"), Fault{.method = "GET", .status = 404});
        if (resumable) {
            f.server.setValidators(setupPath("Big"), "\"v1\"", {});
        }
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QCOMPARE(f.server.requestCount("GET", setupPath("Big")),
                 resumable ? SingleDownload::maxResumptions + 1 : 1);
        const QString reason = f.dialogs.endReasons.value("Big");
        QVERIFY2(reason.startsWith(reasonStart), qPrintable(reason));
        QCOMPARE(f.software("Big")->failureReason(language), reason);
        QVERIFY(f.dialogs.endReasons.value("Missing").contains(QStringLiteral("404")));
        for (const char* name : {"Before", "After"}) {
            QCOMPARE(f.software(QString::fromUtf8(name))->status, DownloadStatus::Ended);
        }
    }

    // The server stops accepting connections while the batch runs (the index gone): the setup
    // that finds it gone fails, the batch stops at once with one dialog naming the server, in
    // the user's language, and the setups not fetched yet are left out with that reason. A setup
    // the server did not have before fails with its own reason.
    void serverGoneMidBatchStopsTheBatch_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("advice"); // %1: the server
        QTest::addColumn<QString>("leftOut");
        QTest::newRow("English") << Language::English << "Downloads stopped"
                                 << "The server %1 could not be reached.\nCheck that it is "
                                    "running, or ask its administrator.\nThe setups that were "
                                    "not downloaded yet were left out.\nError: "
                                 << "The server %1 could no longer be reached";
        QTest::newRow("French")
            << Language::French << "Téléchargements arrêtés"
            << "Le serveur %1 n'a pas pu être joint.\nVérifiez qu'il fonctionne, ou adressez-vous "
               "à son administrateur.\nLes installeurs qui n'étaient pas encore téléchargés ne "
               "l'ont pas été.\nErreur : "
            << "Le serveur %1 n'a plus pu être joint";
    }

    void serverGoneMidBatchStopsTheBatch() {
        QFETCH(Language, language);
        QFETCH(QString, title);
        QFETCH(QString, advice);
        QFETCH(QString, leftOut);
        StateFixture f;
        f.state->language = language;
        f.dialogs.setLanguage(language);
        const QStringList names{"A", "B", "Missing", "C", "D"};
        f.serveSetups(names);
        f.server.setFault(setupPath("Missing"), Fault{.method = "GET", .status = 404});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QStringList fetched;
        f.server.setRequestHook([&f, &fetched](const QByteArray& method, const QString& path, int) {
            if (method == "GET" && path.startsWith(u"Setup_")) {
                fetched << path.section(u'_', 1, 1);
                if (fetched.size() == 2) {
                    // Once this answer is under way.
                    QTimer::singleShot(0, &f.server, [&f] { f.server.stopListening(); });
                }
            }
        });

        runBatch(f);

        QCOMPARE(fetched.size(), 2);
        QCOMPARE(f.dialogs.kinds(), (QStringList{"connectivity", "download end"}));
        const QString server = QStringLiteral("127.0.0.1:%1").arg(f.server.port());
        QCOMPARE(f.dialogs.shown[0].title, title);
        const QString stopped = f.dialogs.shown[0].text;
        QVERIFY2(stopped.startsWith(advice.arg(server)), qPrintable(stopped));
        for (const QString& name : fetched) {
            QCOMPARE(f.software(name)->status,
                     name == u"Missing" ? DownloadStatus::Error : DownloadStatus::Ended);
        }
        if (fetched.contains(QStringLiteral("Missing"))) {
            QVERIFY(f.dialogs.endReasons.value("Missing").contains(QStringLiteral("404")));
        }
        // The one that found the server gone says why; the others were left out.
        QStringList notFetched = names;
        for (const QString& name : fetched) {
            notFetched.removeAll(name);
        }
        int refused = 0;
        for (const QString& name : notFetched) {
            QCOMPARE(f.software(name)->status, DownloadStatus::Error);
            const QString reason = f.dialogs.endReasons.value(name);
            if (reason == leftOut.arg(server)) {
                continue;
            }
            ++refused;
            QVERIFY2(stopped.endsWith(reason), qPrintable(reason));
        }
        QCOMPARE(refused, 1);
        QCOMPARE(sortedNames(f.dialogs.shown[1].text, QStringLiteral("failed")).size(),
                 notFetched.size() + fetched.count(QStringLiteral("Missing")));
    }

    // Two index paths that give one stored name (and on Windows, names that differ only by
    // case): the first software of the catalogue keeps the name, the other fails and says whose
    // it is, and the file holds the first one's bytes.
    void twoSetupsCannotShareAStoredName_data() {
        QTest::addColumn<QString>("firstPath");
        QTest::addColumn<QString>("secondPath");
        QTest::addColumn<bool>("clash");
        QTest::newRow("a folder and its joined name") << "Tools/x.exe"
                                                      << "Tools__x.exe" << true;
        QTest::newRow("names that differ by case") << "x.exe"
                                                   << "X.EXE" << caseInsensitiveNames;
        QTest::newRow("different names") << "x.exe"
                                         << "y.exe" << false;
    }

    void twoSetupsCannotShareAStoredName() {
        QFETCH(QString, firstPath);
        QFETCH(QString, secondPath);
        QFETCH(bool, clash);
        StateFixture f;
        f.server.setListing({},
                            {"Resources/", "Tools/", "Tools__x.exe", "x.exe", "X.EXE", "y.exe"});
        f.server.setListing("Tools/", {"x.exe"});
        f.server.setListing("Resources/", {"packs.csv"});
        f.server.setFile(firstPath, fileOfKind(firstPath, "first"));
        f.server.setFile(secondPath, fileOfKind(secondPath, "second"));
        f.server.setFile("Resources/packs.csv",
                         QStringLiteral("S;Base\n%1 [unversioned];x\n%2 [unversioned];x\n")
                             .arg(firstPath, secondPath)
                             .toUtf8());
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.software(firstPath)->status, DownloadStatus::Ended);
        QCOMPARE(f.software(secondPath)->status,
                 clash ? DownloadStatus::Error : DownloadStatus::Ended);
        QFile stored(*f.state->downloadDirectory + storedFileName(firstPath));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), fileOfKind(firstPath, "first"));
        if (clash) {
            const QString reason = f.dialogs.endReasons.value(secondPath);
            QVERIFY2(
                reason.contains(
                    QStringLiteral("the setup of %1 is stored under the same name").arg(firstPath)),
                qPrintable(reason));
            QCOMPARE(f.server.requestCount("GET", secondPath), 0);
        }
        QCOMPARE(f.dialogs.shown.last().text.contains(QStringLiteral("failed: ") + secondPath),
                 clash);
    }

    // Network errors in a batch fail their software only: the batch goes on, and the end dialog
    // gathers them, with no dialog of their own.
    void networkErrorsOfABatchShowNoDialogOfTheirOwn() {
        StateFixture f;
        f.serveSetups({"A", "B", "C"});
        for (const char* name : {"A", "B", "C"}) {
            f.server.setFault(setupPath(QString::fromUtf8(name)), Fault{.resetConnection = true});
        }
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        // The three probes fail together, in the order the system reports the resets.
        QCOMPARE(sortedNames(f.dialogs.shown.last().text, QStringLiteral("failed")),
                 (QStringList{"A", "B", "C"}));
        QCOMPARE(f.dialogs.endReasons.size(), 3);
        for (const QString& reason : std::as_const(f.dialogs.endReasons)) {
            QVERIFY(!reason.isEmpty());
        }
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
        QCOMPARE(f.dialogs.shown.last().text,
                 QStringLiteral("succeeded: ; failed: ; cancelled: A, B, C"));
        QCOMPARE(f.log.lines.filter(QStringLiteral("could not be downloaded. Cancelled by user."))
                     .size(),
                 3);
        QCOMPARE(f.state->progressNotifier.value(), 0.0);
        QVERIFY(QDir(*f.state->downloadDirectory).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A cancel reaches every request of the batch at once, whatever its stage: the length probes
    // still waiting for their answers, and a GET still waiting for its own. The server would
    // answer only long after the wait below gives up.
    void cancelReachesRequestsWaitingForTheirAnswers_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("length probes") << QByteArray("HEAD");
        QTest::newRow("a GET") << QByteArray("GET");
    }

    void cancelReachesRequestsWaitingForTheirAnswers() {
        QFETCH(QByteArray, method);
        StateFixture f(std::chrono::seconds(60));
        f.serveSetups({"A", "B", "C"}, 100'000);
        for (const char* name : {"A", "B", "C"}) {
            f.server.setFault(setupPath(QString::fromUtf8(name)),
                              Fault{.method = method, .delayMs = 30'000});
        }
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runTask(f.state->download());
        // The batch takes the setups in the order their probes end.
        QTRY_VERIFY(requestsFor(f, method, {"A", "B", "C"}) > 0);
        f.state->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(f.state->pendingDownloads == 0, 10'000);

        for (const char* name : {"A", "B", "C"}) {
            QCOMPARE(f.software(QString::fromUtf8(name))->status, DownloadStatus::NotStarted);
        }
        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QCOMPARE(sortedNames(f.dialogs.shown.last().text, QStringLiteral("cancelled")),
                 (QStringList{"A", "B", "C"}));
        QVERIFY(QDir(*f.state->downloadDirectory).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The state may go while its run waits (the window closed mid-batch): the run's coroutines,
    // resumed by the answers that come later, must not touch it (a use after free shows under
    // the sanitizer build), and no file is left behind.
    void stateDestroyedWhileTheRunWaits_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("stall");
        QTest::newRow("length probes in flight") << QByteArray("HEAD") << false;
        QTest::newRow("a GET waiting for its answer") << QByteArray("GET") << false;
        QTest::newRow("a body under way") << QByteArray("GET") << true;
    }

    void stateDestroyedWhileTheRunWaits() {
        QFETCH(QByteArray, method);
        QFETCH(bool, stall);
        StateFixture f;
        f.serveSetups({"A", "B"}, 200'000);
        for (const char* name : {"A", "B"}) {
            f.server.setFault(setupPath(QString::fromUtf8(name)),
                              stall ? Fault{.method = method, .stallAfterBytes = 50'000}
                                    : Fault{.method = method, .delayMs = 300});
        }
        QVERIFY(f.refresh());
        f.activateAllPacks();
        const QString folder = *f.state->downloadDirectory;

        runTask(f.state->download());
        QTRY_VERIFY(requestsFor(f, method, {"A", "B"}) > 0);
        f.state.reset();
        // Long enough for the delayed answers to arrive and resume whatever still waits.
        QTest::qWait(600);

        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A batch far larger than the connections to one server, against a server slow to answer
    // each request: requests waiting for a connection are not on the wire, so their silence is no
    // time-out, and every setup is downloaded.
    void largeBatchAgainstASlowServer() {
        StateFixture f(std::chrono::milliseconds(600));
        QStringList names;
        for (int i = 0; i < 40; ++i) {
            names << QStringLiteral("S%1").arg(i);
        }
        f.serveSetups(names, 1'000);
        for (const QString& name : names) {
            f.server.setFault(setupPath(name), Fault{.method = "HEAD", .delayMs = 150});
        }
        QVERIFY(f.refresh());
        f.activateAllPacks();

        runBatch(f);

        for (const QString& name : names) {
            QVERIFY2(f.software(name)->status == DownloadStatus::Ended, qPrintable(name));
        }
        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
    }

    // Part files of a run that was killed are removed by the next batch into that folder; one a
    // running download holds is left alone.
    void partFilesOfAKilledRunAreRemoved() {
        StateFixture f;
        f.serveSetups({"A"}, 1'000);
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QVERIFY(QDir().mkpath(*f.state->downloadDirectory));
        const QString abandoned =
            *f.state->downloadDirectory + QStringLiteral("torvane-0badc0de.part");
        const QString unrelated = *f.state->downloadDirectory + QStringLiteral("notes.part");
        for (const QString& path : {abandoned, unrelated}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("cut");
        }
        // Held as a running download holds its part file.
        const QString held = *f.state->downloadDirectory + QStringLiteral("torvane-0000beef.part");
        QFile holder(held);
        QVERIFY(holder.open(QIODevice::WriteOnly));
        QVERIFY(tryLockOpenFile(holder));

        runBatch(f);

        QCOMPARE(f.software("A")->status, DownloadStatus::Ended);
        QVERIFY(!QFileInfo::exists(abandoned));
        QVERIFY(QFileInfo::exists(unrelated));
        QVERIFY(QFileInfo::exists(held));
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
        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "folder choice", "simple error",
                                                 "folder choice", "download end"}));

        // No folder chosen: the batch does not start.
        f.state->downloadDirectory = base + QStringLiteral("/no/parent/Setups/");
        f.dialogs.shown.clear();
        runBatch(f);
        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[2].title, QStringLiteral("Downloading cancelled"));
        QCOMPARE(f.server.requestCount("GET", setupPath("A")), 1);
    }

    // A folder that exists but takes no file (here /proc, which even root cannot write in) is
    // refused once, as one that cannot be made, rather than failing each setup with a dialog.
    void folderThatTakesNoFile() {
#ifdef Q_OS_WIN
        QSKIP("no folder of this system refuses every file to a test");
#endif
        StateFixture f;
        f.serveSetups({"A", "B", "C"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        f.state->downloadDirectory = QStringLiteral("/proc/");
        f.dialogs.folderChoices = {std::nullopt};

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[0].text,
                 QStringLiteral("The folder '/proc' is read-only.\nChoose another folder."));
        QCOMPARE(f.dialogs.shown[2].title, QStringLiteral("Downloading cancelled"));
        QCOMPARE(f.server.requestCount("GET", setupPath("A")), 0);
    }

    // The folder goes while the batch runs (a drive unplugged, a share gone): the setup that
    // finds it gone fails, the batch stops as a cancel would, and one dialog names the folder and
    // the reason, in the user's language; the setups not stored yet are listed as not downloaded,
    // with that reason.
    void folderGoneMidBatchStopsTheBatch_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folderLine"); // %1: the folder
        QTest::addColumn<QString>("errorStart");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("English") << Language::English << "Downloads stopped"
                                 << "The folder '%1' does not exist."
                                 << "Cannot "
                                 << "The setups that were not downloaded yet were left out.";
        QTest::newRow("French")
            << Language::French << "Téléchargements arrêtés"
            << "Le dossier « %1 » n'existe pas."
            << "Impossible "
            << "Les installeurs qui n'étaient pas encore téléchargés ne l'ont pas été.";
    }

    void folderGoneMidBatchStopsTheBatch() {
        QFETCH(Language, language);
        QFETCH(QString, title);
        QFETCH(QString, folderLine);
        QFETCH(QString, errorStart);
        QFETCH(QString, lastLine);
        StateFixture f;
        f.dialogs.setLanguage(language);
        f.serveSetups({"A", "B", "C"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QStringList fetched;
        f.server.setRequestHook([&f, &fetched](const QByteArray& method, const QString& path, int) {
            if (method == "GET" && path.startsWith(u"Setup_")) {
                fetched << path;
                if (fetched.size() == 2) {
                    QDir(*f.state->downloadDirectory).removeRecursively();
                }
            }
        });
        QStringList reasons;
        connect(f.state.get(), &MyHomePageState::softwareFailed, this,
                [&reasons](const QString& name, const QString& reason) {
                    reasons << name + QStringLiteral(": ") + reason;
                });

        runBatch(f);

        QCOMPARE(fetched.size(), 2);
        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "download end"}));
        QCOMPARE(f.dialogs.shown[0].title, title);
        const QString folder =
            QDir::toNativeSeparators(f.folder.path() + QStringLiteral("/Setups"));
        const QStringList lines = f.dialogs.shown[0].text.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], folderLine.arg(folder));
        QVERIFY2(lines[1].startsWith(errorStart), qPrintable(lines[1]));
        QCOMPARE(lines[2], lastLine);
        const QString first = fetched[0].section(u'_', 1, 1);
        const QString failed = fetched[1].section(u'_', 1, 1);
        QStringList leftOut{"A", "B", "C"};
        leftOut.removeAll(first);
        leftOut.removeAll(failed);
        QCOMPARE(f.dialogs.shown[1].text,
                 QStringLiteral("succeeded: %1; failed: %2, %3").arg(first, failed, leftOut[0]));
        QCOMPARE(f.software(failed)->status, DownloadStatus::Error);
        // Left out, it looks failed as the one being written does.
        QCOMPARE(f.software(leftOut[0])->status, DownloadStatus::Error);
        QCOMPARE(reasons.size(), 2);
        QCOMPARE(reasons[1],
                 leftOut[0] + QStringLiteral(": The folder '%1' does not exist.").arg(folder));
        QCOMPARE(f.software(leftOut[0])->failureReason(Language::French),
                 QStringLiteral("Le dossier « %1 » n'existe pas.").arg(folder));
    }

    // A folder that takes no file is named with the reason before the picker asks for another.
    void unusableFolderIsExplainedBeforeThePicker_data() {
        QTest::addColumn<QString>("folder"); // under the test's folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing parent") << "no/parent/Setups/"
                                        << "The folder '%1' does not exist.";
        QTest::newRow("a file in its place") << "file/"
                                             << "'%1' is a file, not a folder.";
    }

    void unusableFolderIsExplainedBeforeThePicker() {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        StateFixture f;
        f.serveSetups({"A"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QFile file(f.folder.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        f.state->downloadDirectory = f.folder.path() + u'/' + folder;
        f.dialogs.folderChoices = {std::nullopt};

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("The download folder cannot be used"));
        QString shown = QDir::toNativeSeparators(f.folder.path() + u'/' + folder);
        shown.chop(1);
        QCOMPARE(f.dialogs.shown[0].text,
                 reason.arg(shown) + QStringLiteral("\nChoose another folder."));
        QCOMPARE(f.dialogs.shown[2].title, QStringLiteral("Downloading cancelled"));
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

    // A batch whose every software fails before its first wait ends once, after the last one.
    void refusedNamesFailTheirSoftwareAndWriteNothing() {
        StateFixture f;
        f.server.setListing({}, {"Resources/", "NUL.exe", "aux.txt"});
        f.server.setListing("Resources/", {"packs.csv"});
        f.server.setFile("NUL.exe", "MZ");
        f.server.setFile("aux.txt", "text");
        f.server.setFile("Resources/packs.csv",
                         "S;Base\nNUL.exe [unversioned];x\naux.txt [unversioned];x\n");
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QSignalSpy runEnded(f.state.get(), &MyHomePageState::downloadRunEnded);
        const int requestsBefore = f.server.totalRequests();

        runBatch(f);

        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QVERIFY2(f.dialogs.endReasons.value("NUL.exe").contains(QStringLiteral("cannot be stored")),
                 qPrintable(f.dialogs.endReasons.value("NUL.exe")));
        QCOMPARE(f.dialogs.shown.last().text,
                 QStringLiteral("succeeded: ; failed: NUL.exe, aux.txt"));
        QCOMPARE(runEnded.size(), 1);
        QCOMPARE(f.server.totalRequests(), requestsBefore);
        QCOMPARE(QDir(*f.state->downloadDirectory).entryList(QDir::Files | QDir::Hidden),
                 QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestDownloadRun)
#include "test_download_run.moc"
