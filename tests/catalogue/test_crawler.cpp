#include "catalogue/index_crawler.h"
#include "log_capture.h"
#include "logging/logger.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "task_outcome.h"
#include "test_http_server.h"

#include <QTest>

#include <functional>

using namespace torvane;

Q_DECLARE_METATYPE(CrawlSettings)

class TestCrawler : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_manager = std::make_unique<HttpClient>();
    const Logger m_logger{QStringLiteral("Torvane")};

    // Trees where pages arrive out of order, fail, redirect or never end.
    static void serveTree(const QString& tree, TestHttpServer& server) {
        using Fault = TestHttpServer::Fault;
        if (tree == u"endless") {
            server.setPageGenerator([](const QString& path) -> std::optional<QString> {
                if (!path.isEmpty() && !path.endsWith(u'/')) {
                    return std::nullopt;
                }
                return QStringLiteral("<a href=\"x/\"><a href=\"y/\"><a href=\"F%1_1.0.exe\">")
                    .arg(qHash(path) % 1000);
            });
            return;
        }
        // Four folders of three sub-folders of two files; the answers come late by amounts that
        // put their arrivals out of order.
        QStringList root{QStringLiteral("Setup_Root_1.0.exe")};
        for (int i = 0; i < 4; ++i) {
            const QString folder = QStringLiteral("f%1/").arg(i);
            root << folder;
            QStringList links;
            for (int j = 0; j < 3; ++j) {
                const QString sub = folder + QStringLiteral("s%1/").arg(j);
                links << QStringLiteral("s%1/").arg(j);
                server.setListing(sub, {QStringLiteral("A%1%2_1.0.exe").arg(i).arg(j),
                                        QStringLiteral("B_2.0.msi")});
                server.setFault(sub, Fault{.delayMs = (i * 3 + j) * 37 % 90});
            }
            links << QStringLiteral("F%1_1.0.exe").arg(i);
            server.setListing(folder, links);
        }
        if (tree == u"failing") {
            root << QStringLiteral("missing/") << QStringLiteral("broken/");
            server.setFault(QStringLiteral("broken/"), Fault{.status = 500});
            server.setFault(QStringLiteral("f1/s1/"), Fault{.status = 404, .delayMs = 50});
            server.setFault(QStringLiteral("f2/"), Fault{.delayMs = 120, .resetConnection = true});
        } else if (tree == u"redirected") {
            root << QStringLiteral("old/");
            server.setFault(QStringLiteral("old/"), Fault{.redirectTo = QStringLiteral("/f3/")});
        }
        server.setListing({}, root);
    }

    TaskOutcome<QStringList> crawl(TestHttpServer& server, CrawlSettings settings = {}) {
        IndexClient client(*m_manager);
        IndexCrawler crawler(client, server.baseLink(), m_logger, settings);
        const auto root = runTask(client.getText(server.baseUrl()));
        if (!root.value) {
            return {std::nullopt, root.error};
        }
        return runTask(crawler.getDownloadablesFromIndexData(*root.value));
    }

private Q_SLOTS:
    void workedExample() {
        TestHttpServer server;
        server.setListing({},
                          {"?C=N;O=D", "Resources/", "softwares_setups/", "Setup_Foo_1.9.exe",
                           "Setup_Foo_1.10.exe", "Setup_Bar%20Pro_2.0.msi", "Notes&amp;Tips.txt"});
        server.setListing("Resources/",
                          {"/", "packs.csv", "Setup_Torvane_1.2.0.exe", "Setup_Torvane_1.3.0.exe"});
        server.setListing("softwares_setups/", {"Setup_Hidden_1.0.exe", "deeper/"});
        LogCapture log;

        const auto outcome = crawl(server);

        QVERIFY(outcome.value);
        QCOMPARE(
            *outcome.value,
            (QStringList{"Resources//", "Resources/packs.csv", "Resources/Setup_Torvane_1.2.0.exe",
                         "Resources/Setup_Torvane_1.3.0.exe", "?C=N;O=D", "Resources/",
                         "softwares_setups/", "Setup_Foo_1.9.exe", "Setup_Foo_1.10.exe",
                         "Setup_Bar Pro_2.0.msi", "Notes&Tips.txt"}));
        const QString link = server.baseLink();
        QCOMPARE(log.lines,
                 (QStringList{"[FINE] Searching executables into " + link + "Resources/... OK",
                              "[FINE] Searching executables into " + link + "... OK"}));
        QCOMPARE(server.requestLog(),
                 (QStringList{"GET ", "GET Resources/", "GET softwares_setups/"}));
    }

    void rootWithoutLinks() {
        TestHttpServer server;
        server.setPage({}, QStringLiteral("<html><body>Empty</body></html>"));
        LogCapture log;
        QCOMPARE(crawl(server).value, QStringList());
        QCOMPARE(log.lines,
                 QStringList{"[FINE] Searching executables into " + server.baseLink() + "... OK"});
    }

    // Folders are read one after another, each subtree before the next folder, and a folder that
    // fails is logged and skipped; pages fetched ahead change nothing of it.
    void foldersInOrderAndFailuresSkipped_data() {
        QTest::addColumn<int>("inFlight");
        QTest::newRow("one page at a time") << 1;
        QTest::newRow("fetched ahead") << 6;
    }

    void foldersInOrderAndFailuresSkipped() {
        QFETCH(int, inFlight);
        TestHttpServer server;
        server.setListing({}, {"a/", "missing/", "b/", "Setup_Root_1.0.exe"});
        server.setListing("a/", {"sub/", "A_1.0.exe"});
        server.setListing("a/sub/", {"S_1.0.exe"});
        server.setListing("b/", {"B_1.0.exe"});
        server.setFault("a/sub/", TestHttpServer::Fault{.delayMs = 100});
        LogCapture log;

        const auto outcome = crawl(server, CrawlSettings{.maxPagesInFlight = inFlight});

        QCOMPARE(outcome.value,
                 (QStringList{"a/sub/S_1.0.exe", "a/sub/", "a/A_1.0.exe", "b/B_1.0.exe", "a/",
                              "missing/", "b/", "Setup_Root_1.0.exe"}));
        QStringList requests = server.requestLog();
        if (inFlight > 1) {
            QCOMPARE(requests.takeFirst(), QStringLiteral("GET "));
            requests.sort();
            QCOMPARE(requests, (QStringList{"GET a/", "GET a/sub/", "GET b/", "GET missing/"}));
        } else {
            QCOMPARE(requests,
                     (QStringList{"GET ", "GET a/", "GET a/sub/", "GET missing/", "GET b/"}));
        }
        const QStringList failures = log.lines.filter(QStringLiteral("FAILED"));
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].startsWith("[WARNING] Searching executables into " +
                                        server.baseLink() + "missing/... FAILED (Reason: ") &&
                     failures[0].contains(QStringLiteral("404")) && failures[0].endsWith(u')'),
                 qPrintable(failures[0]));
    }

    // Dot segments, even percent-escaped (an address parser reads "%2e%2e" as ".."), are neither
    // followed nor listed.
    void linkTargets() {
        TestHttpServer server;
        server.setPage(
            {}, QStringLiteral("<a href=\"./\">.</a> <a href=\"../\">..</a> <a href=\"x/../y/\">"
                               "<a href=\"%2e%2e/\"> <a href=\"%2E%2e/y.exe\"> <a href=\".%2E/\">"
                               "<a href=\"x/%2e/\"> <a href=\"&#37;2e&#37;2e/z.exe\">"
                               "<a href=\"Setup_A%20B%2B_1.0.exe\"> <a href='Single_1.0.exe'>"
                               "<A HREF=\"Upper_1.0.exe\"> <a href = \"Spaced_1.0.exe\">"
                               "<a href=\"http://elsewhere.invalid/Setup_X_1.0.exe\">"
                               "<a href=\"/absolute/\">"
                               "<a href=\"R&eacute;sum&eacute;&unknown;_1.0.exe\">"));
        const auto outcome = crawl(server);
        QCOMPARE(outcome.value,
                 (QStringList{"Setup_A B+_1.0.exe", "http://elsewhere.invalid/Setup_X_1.0.exe",
                              "/absolute/", QString::fromUtf8("Résumé&unknown;_1.0.exe")}));
        QCOMPARE(server.totalRequests(), 1);
    }

    // A server that offers new folders on every page, or pages of ever more links, cannot make the
    // crawl endless: past a bound it stops following, says so once, and keeps what it found.
    void crawlIsBounded_data() {
        QTest::addColumn<int>("maxPages");
        QTest::addColumn<qint64>("maxHeldBytes");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<int>("inFlight");
        for (const int inFlight : {1, 6}) {
            QTest::addRow("pages, %d in flight", inFlight)
                << 10 << qint64(256 * 1024 * 1024) << "10 pages read" << inFlight;
            QTest::addRow("bytes, %d in flight", inFlight)
                << 10'000 << qint64(30'000) << "30000 bytes of pages held" << inFlight;
        }
    }

    void crawlIsBounded() {
        QFETCH(int, maxPages);
        QFETCH(qint64, maxHeldBytes);
        QFETCH(QString, bound);
        QFETCH(int, inFlight);
        // Four sub-folders and fifty files on every page, three levels deep: 85 pages.
        TestHttpServer server;
        const std::function<void(const QString&, int)> serve = [&](const QString& path, int depth) {
            QStringList links;
            for (int i = 0; i < 50; ++i) {
                links << QStringLiteral("Setup_File%1_1.0.exe").arg(i);
            }
            if (depth < 3) {
                for (int i = 0; i < 4; ++i) {
                    const QString folder = QStringLiteral("f%1/").arg(i);
                    links << folder;
                    serve(path + folder, depth + 1);
                }
            }
            server.setListing(path, links);
        };
        serve({}, 0);
        LogCapture log;

        const auto outcome = crawl(server, CrawlSettings{.maxPages = maxPages,
                                                         .maxHeldBytes = maxHeldBytes,
                                                         .maxPagesInFlight = inFlight});

        QVERIFY(outcome.value);
        QVERIFY(!outcome.value->isEmpty());
        const QStringList warnings = log.lines.filter(QStringLiteral("WARNING"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith(QStringLiteral("[WARNING] Not searching further than ")) &&
                     warnings[0].endsWith(QStringLiteral(": the crawl has reached its bound of ") +
                                          bound),
                 qPrintable(warnings[0]));
        QVERIFY(server.totalRequests() < 85);
        if (bound.endsWith(QStringLiteral("pages read"))) {
            // The crawl reads the bound's number of pages; those fetched ahead and never reached
            // are dropped, and they too stop at the bound.
            QVERIFY(server.totalRequests() >= maxPages);
            QVERIFY(server.totalRequests() <= (inFlight == 1 ? maxPages : 2 * maxPages));
        } else {
            qint64 held = 0;
            for (const QString& entry : *outcome.value) {
                held += entry.size() * 2;
            }
            QVERIFY2(held <= maxHeldBytes, qPrintable(QString::number(held)));
        }
    }

    // Whatever the trees, the bounds and the timing of the answers, pages fetched ahead give the
    // entries and the log lines of the crawl that reads one page at a time, and the server never
    // has more of the crawl's requests at once than it allows.
    void fetchAheadFindsWhatOnePageAtATimeFinds_data() {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<CrawlSettings>("settings");
        QTest::newRow("slow folders") << "slow" << CrawlSettings{};
        QTest::newRow("failing folders") << "failing" << CrawlSettings{};
        QTest::newRow("redirected folder") << "redirected" << CrawlSettings{};
        QTest::newRow("pages bound") << "failing" << CrawlSettings{.maxPages = 7};
        QTest::newRow("bytes bound") << "slow" << CrawlSettings{.maxHeldBytes = 2'500};
        QTest::newRow("depth bound") << "slow" << CrawlSettings{.maxFolderDepth = 1};
        QTest::newRow("endless, pages bound") << "endless" << CrawlSettings{.maxPages = 40};
        QTest::newRow("endless, depth bound") << "endless" << CrawlSettings{.maxFolderDepth = 5};
    }

    void fetchAheadFindsWhatOnePageAtATimeFinds() {
        QFETCH(QString, tree);
        QFETCH(CrawlSettings, settings);
        struct Run {
            std::optional<QStringList> entries;
            QStringList log;
        };
        const auto run = [&](int inFlight) {
            TestHttpServer server;
            serveTree(tree, server);
            LogCapture log;
            CrawlSettings crawlSettings = settings;
            crawlSettings.maxPagesInFlight = inFlight;
            const auto outcome = crawl(server, crawlSettings);
            // The log names the server's port, which each run has its own of.
            const QStringList lines = log.lines.replaceInStrings(server.baseLink(), "L/");
            [&] {
                QVERIFY(server.mostRequestsInFlight() <= inFlight);
            }();
            if (inFlight > 1 && tree != u"endless" && settings.maxFolderDepth > 1) {
                // Not one page after another.
                [&] {
                    QVERIFY(server.mostRequestsInFlight() > 1);
                }();
            }
            return Run{outcome.value, lines};
        };

        const Run oneAtATime = run(1);
        QVERIFY(oneAtATime.entries && !oneAtATime.entries->isEmpty());
        for (const int inFlight : {2, 6}) {
            const Run ahead = run(inFlight);
            QCOMPARE(ahead.entries, oneAtATime.entries);
            QCOMPARE(ahead.log, oneAtATime.log);
        }
    }

    // A link to a parent served as a new folder at every level would never end.
    void depthIsBounded() {
        TestHttpServer server;
        QString path;
        server.setListing({}, {"loop/"});
        for (int depth = 1; depth <= 5; ++depth) {
            path += QStringLiteral("loop/");
            server.setListing(path, {"loop/", "F_1.0.exe"});
        }
        LogCapture log;
        const auto outcome = crawl(server, CrawlSettings{.maxFolderDepth = 3});
        QCOMPARE(
            outcome.value->filter(QStringLiteral(".exe")),
            (QStringList{"loop/loop/loop/F_1.0.exe", "loop/loop/F_1.0.exe", "loop/F_1.0.exe"}));
        QCOMPARE(server.requestCount("GET", "loop/loop/loop/loop/"), 0);
        QCOMPARE(log.lines.filter(QStringLiteral("WARNING")),
                 QStringList{"[WARNING] Not searching into " + server.baseLink() +
                             "loop/loop/loop/loop/: deeper than 3 folder levels"});
    }
};

QTEST_GUILESS_MAIN(TestCrawler)
#include "test_crawler.moc"
