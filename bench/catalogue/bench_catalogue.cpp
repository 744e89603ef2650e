// Matching the packs file against a large index, extracting the links of a large listing page and
// grouping many entries into families.
//
//   build/bench/catalogue/bench_catalogue
//
// The literal matcher (both patterns of every software against every entry of the index) is timed
// on a sample of the software and scaled to the whole list; the run checks that both matchers give
// the same setup for that sample and prints the speed-up.

#include "catalogue/downloadables.h"
#include "catalogue/index_crawler.h"
#include "catalogue/packs_file.h"
#include "catalogue/software_matcher.h"
#include "literal_software_matcher.h"
#include "logging/logger.h"
#include "net/http_client.h"
#include "net/index_client.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace torvane;

namespace {

constexpr int softwareCount = 10'000;
constexpr int setupCount = 100'000;
constexpr int literalSample = 40;

const Logger& logger() {
    static const Logger instance(QStringLiteral("Torvane"));
    return instance;
}

QString softwareName(int i) {
    return QStringLiteral("Software %1").arg(i);
}

// 100,000 setups at the root: ten versions of 10,000 software, half of them with the "Setup_"
// prefix, some with a suffix after the version, and names that only start like another's.
QStringList rootEntries() {
    QStringList entries;
    entries.reserve(setupCount);
    for (int i = 0; i < setupCount; ++i) {
        const int software = i % softwareCount;
        const int version = i / softwareCount;
        const QString prefix = software % 2 ? QStringLiteral("Setup_") : QString();
        const QString suffix = software % 7 ? QString() : QStringLiteral("_x64");
        entries << prefix + softwareName(software) +
                       QStringLiteral("_%1.%2").arg(version).arg(software % 13) + suffix +
                       (software % 3 ? QStringLiteral(".exe") : QStringLiteral(".msi"));
    }
    return entries;
}

QString packsFileText() {
    QString text = QStringLiteral("Software;Base;Dev;Office\n");
    for (int i = 0; i < softwareCount; ++i) {
        text += softwareName(i) + QStringLiteral(";x;;x\n");
    }
    return text;
}

double g_indexedSeconds = 0;
double g_literalSecondsPerSoftware = 0;

void BM_MatchIndexed(benchmark::State& state) {
    const QStringList entries = rootEntries();
    const Downloadables downloadables = getDownloadablesInfo(entries, logger());
    const QString text = packsFileText();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const PacksFile file = readPacksFile(text, entries, downloadables);
        g_indexedSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(file.softwares.size());
    }
    state.counters["software"] = softwareCount;
    state.counters["setups"] = setupCount;
}

void BM_MatchLiteralSample(benchmark::State& state) {
    const QStringList entries = rootEntries();
    const Downloadables downloadables = getDownloadablesInfo(entries, logger());
    QStringList sample;
    for (int i = 0; i < literalSample; ++i) {
        sample << softwareName(i * (softwareCount / literalSample));
    }
    const SoftwareMatcher matcher(entries, downloadables, sample, {});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& name : sample) {
            const auto literal = literalVersionedMatch(entries, name);
            if (literal != matcher.versionedMatch(name)) {
                state.SkipWithError("the two matchers disagree");
                return;
            }
        }
        g_literalSecondsPerSoftware =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            literalSample;
    }
    state.counters["sampled software"] = literalSample;
}

void BM_ExtractLinks(benchmark::State& state) {
    QString page = QStringLiteral("<html><body><pre>\n");
    for (int i = 0; i < setupCount; ++i) {
        const QString name = QStringLiteral("Setup_Software%20%1_1.%2.exe").arg(i).arg(i % 97);
        page += QStringLiteral("<a href=\"%1\">%1</a>   15-Dec-2026 10:00   1048576\n").arg(name);
    }
    page += QStringLiteral("</pre></body></html>\n");
    const auto manager = std::make_unique<HttpClient>();
    IndexClient client(*manager);
    for (auto _ : state) {
        // A crawler counts what it holds: one per crawl.
        IndexCrawler crawler(client, QStringLiteral("http://127.0.0.1/"), logger());
        const QStringList entries = QCoro::waitFor(crawler.getDownloadablesFromIndexData(page));
        benchmark::DoNotOptimize(entries.size());
    }
    state.counters["links"] = setupCount;
}

void BM_GroupFamilies(benchmark::State& state) {
    const QStringList entries = rootEntries();
    for (auto _ : state) {
        const Downloadables downloadables = getDownloadablesInfo(entries, logger());
        benchmark::DoNotOptimize(downloadables.size());
    }
    state.counters["entries"] = setupCount;
}

BENCHMARK(BM_MatchIndexed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MatchLiteralSample)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExtractLinks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupFamilies)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_indexedSeconds > 0 && g_literalSecondsPerSoftware > 0) {
        const double literal = g_literalSecondsPerSoftware * softwareCount;
        std::printf(
            "\nMatching %d software against %d setups:\n"
            "  indexed matcher (whole packs file) %8.3f s\n"
            "  literal matcher (scaled from %d)    %8.3f s\n"
            "  speed-up                            %8.0f x (goal: at least 50 x, under 1 s)\n",
            softwareCount, setupCount, g_indexedSeconds, literalSample, literal,
            literal / g_indexedSeconds);
    }
    return 0;
}
