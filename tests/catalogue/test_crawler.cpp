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

class TestCrawler : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_manager = std::make_unique<HttpClient>();
    const Logger m_logger{QStringLiteral("Torvane")};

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
    // fails is logged and skipped.
    void foldersInOrderAndFailuresSkipped() {
        TestHttpServer server;
        server.setListing({}, {"a/", "missing/", "b/", "Setup_Root_1.0.exe"});
        server.setListing("a/", {"sub/", "A_1.0.exe"});
        server.setListing("a/sub/", {"S_1.0.exe"});
        server.setListing("b/", {"B_1.0.exe"});
        server.setFault("a/sub/", TestHttpServer::Fault{.delayMs = 100});
        LogCapture log;

        const auto outcome = crawl(server);

        QCOMPARE(outcome.value,
                 (QStringList{"a/sub/S_1.0.exe", "a/sub/", "a/A_1.0.exe", "b/B_1.0.exe", "a/",
                              "missing/", "b/", "Setup_Root_1.0.exe"}));
        QCOMPARE(server.requestLog(),
                 (QStringList{"GET ", "GET a/", "GET a/sub/", "GET missing/", "GET b/"}));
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
        QTest::newRow("pages") << 10 << qint64(256 * 1024 * 1024) << "10 pages read";
        QTest::newRow("bytes") << 10'000 << qint64(30'000) << "30000 bytes of pages held";
    }

    void crawlIsBounded() {
        QFETCH(int, maxPages);
        QFETCH(qint64, maxHeldBytes);
        QFETCH(QString, bound);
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

        const auto outcome =
            crawl(server, CrawlSettings{.maxPages = maxPages, .maxHeldBytes = maxHeldBytes});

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
            QCOMPARE(server.totalRequests(), maxPages);
        } else {
            qint64 held = 0;
            for (const QString& entry : *outcome.value) {
                held += entry.size() * 2;
            }
            QVERIFY2(held <= maxHeldBytes, qPrintable(QString::number(held)));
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
