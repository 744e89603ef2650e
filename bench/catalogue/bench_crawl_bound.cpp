// The memory a bounded crawl takes when the server never ends: every page offers four new
// sub-folders and 200 links of long, distinct names, generated on the fly by the test server on
// 127.0.0.1. The crawl reads until its bound of bytes held stops it; the peak resident memory it
// added (VmHWM, reset before the crawl) is printed against that bound.
//
//   build/bench/catalogue/bench_crawl_bound [bound in MiB]...   (default: 64 256)

#include "catalogue/index_crawler.h"
#include "logging/logger.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "process_memory.h"
#include "test_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

using namespace torvane;

namespace {

constexpr int foldersPerPage = 4;
constexpr int filesPerPage = 200;

// A listing page of new folders and files, whatever the path.
std::optional<QString> endlessPage(const QString& path) {
    if (!path.isEmpty() && !path.endsWith(u'/')) {
        return std::nullopt;
    }
    QString page = QStringLiteral("<html><body><pre>\n");
    for (int i = 0; i < foldersPerPage; ++i) {
        page += QStringLiteral("<a href=\"d%1/\">d%1/</a>\n").arg(i);
    }
    const auto seed = qHash(path);
    for (int i = 0; i < filesPerPage; ++i) {
        const QString name = QStringLiteral("Setup_A_rather_long_and_distinct_name_%1_%2_for_a_"
                                            "software_nobody_asked_for_1.0.%3.exe")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(i % 7);
        page += QStringLiteral("<a href=\"%1\">%1</a>   15-Dec-2026 10:00   1048576\n").arg(name);
    }
    return page + QStringLiteral("</pre></body></html>\n");
}

struct Run {
    double seconds;
    qint64 entries;
    int requests;
    qint64 peakAdded;
};

Run crawlWithin(qint64 bound) {
    TestHttpServer server;
    server.setPageGenerator(endlessPage);
    const auto network = std::make_unique<HttpClient>();
    IndexClient client(*network);
    const Logger logger(QStringLiteral("Torvane"));
    const CrawlSettings settings{.maxPages = 1'000'000'000, .maxHeldBytes = bound};

    process_memory::resetPeak();
    const qint64 before = process_memory::bytes("VmRSS");
    QElapsedTimer clock;
    clock.start();
    const QString root = *endlessPage({});
    IndexCrawler crawler(client, server.baseLink(), logger, settings);
    const QStringList entries = QCoro::waitFor(crawler.getDownloadablesFromIndexData(root));
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return {seconds, entries.size(), server.totalRequests(),
            process_memory::bytes("VmHWM") - before};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<qint64> bounds;
    for (int i = 1; i < argc; ++i) {
        bounds << QByteArray(argv[i]).toLongLong() * 1024 * 1024;
    }
    if (bounds.isEmpty()) {
        bounds = {64LL * 1024 * 1024, 256LL * 1024 * 1024};
    }
    std::printf("%12s %10s %10s %10s %12s %8s\n", "bound", "pages", "entries", "seconds",
                "peak added", "ratio");
    for (const qint64 bound : bounds) {
        const Run run = crawlWithin(bound);
        std::printf("%8lld MiB %10d %10lld %10.2f %8.1f MiB %7.2fx\n", bound >> 20, run.requests,
                    run.entries, run.seconds, static_cast<double>(run.peakAdded) / (1 << 20),
                    static_cast<double>(run.peakAdded) / static_cast<double>(bound));
    }
    std::printf("\nGoal: the peak memory a bounded crawl adds stays within a small multiple "
                "(under 3x) of its bound.\n");
    return 0;
}
