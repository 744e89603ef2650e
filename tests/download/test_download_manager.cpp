/*
 * Queues real SingleDownload jobs in a DownloadManager, lets them fetch from a local test server,
 * and checks the order they run in and how they end. Each test first sets the server's files and
 * faults, since a fault such as a delay or a stall is what holds a job at a known stage. It then
 * adds the jobs, drives the event loop by awaiting their completions, and compares the request
 * log, the folder's contents and the queue count. The tests keep their own shared pointers to the
 * jobs, so an outcome can still be read after the manager has let go of them.
 */
#include "download/cancel_exception.h"
#include "download/download_manager.h"
#include "download/single_download.h"
#include "download_test_support.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "task_outcome.h"
#include "test_http_server.h"
#include "unreachable_link.h"

#include <QTemporaryDir>
#include <QTest>

using namespace torvane;
using Fault = TestHttpServer::Fault;

namespace {

// 2,097,152 bytes, well above the 100,000-byte points at which faults below drop or stall a
// transfer, so those faults strike in the middle of a body.
constexpr qint64 fileSize = 2 * 1024 * 1024;

// Keeps the GET entries in the order they arrived and cuts the four characters "GET ", so "GET
// a.exe" becomes "a.exe". HEAD requests drop out, which lets the result be compared directly with
// the list of queued names.
QStringList getsIn(const QStringList& requestLog) {
    QStringList gets;
    for (const QString& request : requestLog) {
        if (request.startsWith(QLatin1String("GET "))) {
            gets.append(request.mid(4));
        }
    }
    return gets;
}

} // namespace

// Qt Test runs the private slots on one object, so m_network is shared by the tests, while
// servers, folders and managers are made anew in each test and carry no fault or file over.
class TestDownloadManager : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_network = std::make_unique<HttpClient>();

    // A job whose every progress report checks that the jobs before it have ended.
    std::shared_ptr<SingleDownload>
    orderedJob(const TestHttpServer& server, const QString& name, const QTemporaryDir& dir,
               std::vector<std::shared_ptr<SingleDownload>> predecessors, int& overlaps) {
        // The callback copies the list of predecessors, which keeps those jobs alive as long as
        // this one, but holds the counter by reference, so the counter must outlive the job's last
        // report. A report made while two predecessors are still running adds 2.
        return std::make_shared<SingleDownload>(
            *m_network,
            [predecessors, &overlaps](double) {
                for (const auto& job : predecessors) {
                    overlaps += job->hasEnded() ? 0 : 1;
                }
            },
            dir.filePath(name), server.baseUrl().resolved(QUrl(name)));
    }

private Q_SLOTS:
    void runsJobsOneAtATimeInOrder() {
        TestHttpServer server;
        QTemporaryDir dir;
        const QStringList names{QStringLiteral("a.exe"), QStringLiteral("b.exe"),
                                QStringLiteral("c.exe")};
        DownloadManager manager;
        std::vector<std::shared_ptr<SingleDownload>> jobs;
        int overlaps = 0;
        for (const QString& name : names) {
            server.setGeneratedFile(name, fileSize);
            // The 50 ms before each answer widens the window in which a job started too early
            // would overlap the one before it.
            server.setFault(name, Fault{.method = "GET", .delayMs = 50});
            // The list is copied into orderedJob before push_back extends it: a.exe gets no
            // predecessor, b.exe gets one and c.exe two.
            jobs.push_back(orderedJob(server, name, dir, jobs, overlaps));
            manager.addDownload(jobs.back());
        }
        // The count includes the job at the front of the queue, not just those behind it: three
        // adds with nothing finished give 3.
        QCOMPARE(manager.queuedCount(), 3);

        for (const auto& job : jobs) {
            const auto completed = outcomeOf(*job);
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
        }
        QCOMPARE(overlaps, 0);
        QCOMPARE(getsIn(server.requestLog()), names);
        // Polled rather than compared at once, so the test does not depend on whether the manager
        // drops a job before or after its completion is delivered.
        QTRY_COMPARE(manager.queuedCount(), 0);
        for (const QString& name : names) {
            QCOMPARE(readFile(dir.filePath(name)), generatedBytes(fileSize));
        }
    }

    // However the first job fails, its completion ends with its error and the next job runs.
    void aFailedJobDoesNotStopTheQueue() {
        // With `refused` set, the address is one that cannot be reached, so the server's fault
        // plays no part. `folder` goes in front of the target's name, and "missing/" leads into a
        // directory that is not created.
        struct Case {
            const char* name;
            Fault fault;
            bool refused;
            QString folder;
        };
        const std::vector<Case> cases{
            {"404 on GET", Fault{.method = "GET", .status = 404}, false, {}},
            {"refused", {}, true, {}},
            {"missing folder", {}, false, QStringLiteral("missing/")},
            {"dropped mid-body", Fault{.method = "GET", .dropAfterBytes = 100'000}, false, {}},
        };
        for (const Case& c : cases) {
            TestHttpServer server;
            server.setGeneratedFile(QStringLiteral("bad.exe"), fileSize);
            server.setGeneratedFile(QStringLiteral("good.exe"), fileSize);
            server.setFault(QStringLiteral("bad.exe"), c.fault);
            QTemporaryDir dir;
            const QUrl badUrl = c.refused
                                    ? QUrl(unreachableLink() + QStringLiteral("bad.exe"))
                                    : server.baseUrl().resolved(QUrl(QStringLiteral("bad.exe")));

            DownloadManager manager;
            const auto bad = std::make_shared<SingleDownload>(
                *m_network, SingleDownload::ProgressCallback(),
                dir.filePath(c.folder + QStringLiteral("bad.exe")), badUrl);
            const auto good = makeDownload(*m_network, server, QStringLiteral("good.exe"),
                                           dir.filePath(QStringLiteral("good.exe")));
            manager.addDownload(bad);
            manager.addDownload(good);

            // The failing job is awaited first because it is ahead in the queue; the good one can
            // only complete if the manager moved on after the error.
            const auto failed = outcomeOf(*bad);
            QVERIFY2(!failed.value, c.name);
            QVERIFY2(!errorText(failed.error).isEmpty(), c.name);
            const auto completed = outcomeOf(*good);
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
            QCOMPARE(readFile(dir.filePath(QStringLiteral("good.exe"))), generatedBytes(fileSize));
            // One comparison rules out a stored bad.exe and a leftover temporary file alike, since
            // either would be a further entry.
            QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("good.exe")});
            QTRY_COMPARE(manager.queuedCount(), 0);
        }
    }

    // Covers three states in turn: an abort with nothing queued, an abort with one job mid-body
    // and two waiting, and a manager used again afterwards.
    void abortAllEndsTheRunningAndTheWaitingJobs() {
        TestHttpServer server;
        QTemporaryDir dir;
        const QStringList names{QStringLiteral("a.exe"), QStringLiteral("b.exe"),
                                QStringLiteral("c.exe")};
        for (const QString& name : names) {
            server.setGeneratedFile(name, fileSize);
        }
        // a.exe stops after 100,000 of its 2,097,152 bytes and so stays the running job until the
        // abort; unhindered, it could finish first.
        server.setFault(names[0], Fault{.method = "GET", .stallAfterBytes = 100'000});

        DownloadManager manager;
        manager.abortAll();
        QCOMPARE(manager.queuedCount(), 0);

        std::vector<std::shared_ptr<SingleDownload>> jobs;
        for (const QString& name : names) {
            jobs.push_back(makeDownload(*m_network, server, name, dir.filePath(name)));
            manager.addDownload(jobs.back());
        }
        // Reaching exactly the stall point shows that the first job is in its body, so the abort
        // below meets one running job and two waiting ones.
        QTRY_COMPARE(jobs[0]->receivedLength(), 100'000);

        manager.abortAll();
        // Checked with no event loop in between: abortAll empties the queue before it returns.
        QCOMPARE(manager.queuedCount(), 0);
        for (const auto& job : jobs) {
            const auto outcome = outcomeOf(*job);
            QVERIFY(outcome.failedWith<CancelException>());
            QCOMPARE(errorText(outcome.error), QStringLiteral("Download has been aborted"));
        }
        // mid(1) leaves b.exe and c.exe. Neither a probe nor a GET arrived for them, so they were
        // ended without ever being started.
        for (const QString& name : names.mid(1)) {
            QCOMPARE(server.requestCount("HEAD", name) + server.requestCount("GET", name), 0);
        }
        QCOMPARE(folderEntries(dir.path()), QStringList{});

        // A job added afterwards starts at once.
        server.setGeneratedFile(QStringLiteral("d.exe"), fileSize);
        const auto next =
            makeDownload(*m_network, server, QStringLiteral("d.exe"), dir.filePath("d.exe"));
        manager.addDownload(next);
        const auto completed = outcomeOf(*next);
        QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("d.exe")});
        QTRY_COMPARE(manager.queuedCount(), 0);
    }

    // A head still waiting for its answer is cancelled too, and its answer arriving later
    // disturbs neither the folder nor the jobs queued after the cancel.
    void aJobWaitingForItsAnswerIsCancelled() {
        TestHttpServer server;
        QTemporaryDir dir;
        for (const char* name : {"old.exe", "x.exe", "y.exe"}) {
            server.setGeneratedFile(QString::fromLatin1(name), fileSize);
        }
        server.setFault(QStringLiteral("old.exe"), Fault{.method = "GET", .delayMs = 300});
        // old.exe's answer is due 300 ms after its GET and x.exe's 900 ms after its own, so the
        // late answer falls due while x.exe is still waiting for its head.
        server.setFault(QStringLiteral("x.exe"), Fault{.method = "GET", .delayMs = 900});

        DownloadManager manager;
        const auto old =
            makeDownload(*m_network, server, QStringLiteral("old.exe"), dir.filePath("old.exe"));
        manager.addDownload(old);
        QTRY_COMPARE(server.requestCount("GET", QStringLiteral("old.exe")), 1);
        // Together with the count above this fixes the stage: the server has the GET, but the job
        // has no response yet.
        QVERIFY(!old->hasResponse());
        manager.abortAll();
        QVERIFY(outcomeOf(*old).failedWith<CancelException>());

        int overlaps = 0;
        const auto x = orderedJob(server, QStringLiteral("x.exe"), dir, {}, overlaps);
        const auto y = orderedJob(server, QStringLiteral("y.exe"), dir, {x}, overlaps);
        manager.addDownload(x);
        manager.addDownload(y);
        QVERIFY(outcomeOf(*x).value);
        QVERIFY(outcomeOf(*y).value);
        QCOMPARE(overlaps, 0);
        QCOMPARE(folderEntries(dir.path()),
                 (QStringList{QStringLiteral("x.exe"), QStringLiteral("y.exe")}));
        for (const char* name : {"x.exe", "y.exe"}) {
            QCOMPARE(readFile(dir.filePath(QString::fromLatin1(name))), generatedBytes(fileSize));
        }
    }

    void destroyingTheManagerEndsItsJobs() {
        TestHttpServer server;
        QTemporaryDir dir;
        server.setGeneratedFile(QStringLiteral("a.exe"), fileSize);
        server.setGeneratedFile(QStringLiteral("b.exe"), fileSize);
        server.setFault(QStringLiteral("a.exe"), Fault{.method = "GET", .stallAfterBytes = 1000});

        auto manager = std::make_unique<DownloadManager>();
        const auto running =
            makeDownload(*m_network, server, QStringLiteral("a.exe"), dir.filePath("a.exe"));
        const auto waiting =
            makeDownload(*m_network, server, QStringLiteral("b.exe"), dir.filePath("b.exe"));
        manager->addDownload(running);
        manager->addDownload(waiting);
        QTRY_COMPARE(running->receivedLength(), 1000);

        // Destroys the manager with a.exe stalled mid-body and b.exe still queued. `running` and
        // `waiting` keep the jobs themselves alive for the checks that follow.
        manager.reset();
        QVERIFY(outcomeOf(*running).failedWith<CancelException>());
        QVERIFY(outcomeOf(*waiting).failedWith<CancelException>());
        QCOMPARE(folderEntries(dir.path()), QStringList{});
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file, where
// its generated code has to be compiled along with it.
QTEST_GUILESS_MAIN(TestDownloadManager)
#include "test_download_manager.moc"
