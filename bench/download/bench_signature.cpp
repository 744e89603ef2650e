// The memory the check of the self-update's signature takes: a setup of 1 GiB (by default) signed
// by minisign in its prehashed and its legacy format, each checked by verifyMinisignSignature,
// against reading the file whole (what a legacy check that loads the file costs).
//
//   build/bench/download/bench_signature [size in MiB] [folder]
//
// For each, the time and the peak of the process's anonymous memory above what it held before
// (RssAnon, sampled every millisecond), and its peak resident memory (VmHWM, reset before each
// one), which also counts the pages of a mapped file: those belong to the page cache, which the
// system takes back as it needs. Goal: anonymous memory under 16 MiB for both formats.

#include "download/minisign_signature.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

using namespace torvane;

namespace {

constexpr char setupName[] = "Setup_Torvane_9.0.0.exe";

bool minisign(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("minisign"), arguments);
    return process.waitForFinished(600'000) && process.exitCode() == 0;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Measure {
    double seconds;
    qint64 anonymousPeak;
    qint64 residentPeak;
};

// Runs `work` while a thread samples the anonymous memory.
Measure measure(const std::function<void()>& work) {
    process_memory::resetPeak();
    const qint64 anonymousBefore = process_memory::bytes("RssAnon");
    const qint64 residentBefore = process_memory::bytes("VmRSS");
    std::atomic<bool> done = false;
    std::atomic<qint64> anonymousPeak = anonymousBefore;
    std::thread sampler([&] {
        while (!done) {
            anonymousPeak = std::max(anonymousPeak.load(), process_memory::bytes("RssAnon"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    anonymousPeak = std::max(anonymousPeak.load(), process_memory::bytes("RssAnon"));
    done = true;
    sampler.join();
    return {seconds, anonymousPeak - anonymousBefore,
            process_memory::bytes("VmHWM") - residentBefore};
}

void print(const char* what, const Measure& m) {
    std::printf("%-28s %8.2f s %10.1f MiB %10.1f MiB\n", what, m.seconds,
                static_cast<double>(m.anonymousPeak) / (1 << 20),
                static_cast<double>(m.residentPeak) / (1 << 20));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 size = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024) * 1024 * 1024;
    QTemporaryDir temporary(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/XXXXXX")
                                     : QString());
    if (!temporary.isValid()) {
        process_memory::fail(QStringLiteral("cannot create a temporary folder"));
    }
    const QString folder = temporary.path();
    const QString setup = folder + u'/' + QLatin1String(setupName);
    {
        QFile file(setup);
        if (!file.open(QIODevice::WriteOnly)) {
            process_memory::fail(QStringLiteral("cannot write %1").arg(setup));
        }
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < size; written += chunk.size()) {
            for (qsizetype i = 0; i < chunk.size(); ++i) {
                chunk[i] = static_cast<char>((written + i) * 31 >> 3);
            }
            file.write(chunk.left(std::min<qint64>(chunk.size(), size - written)));
        }
    }
    if (!minisign({"-G", "-W", "-p", "key.pub", "-s", "key.sec"}, folder) ||
        !minisign({"-S", "-s", "key.sec", "-m", setupName, "-x", "prehashed.minisig"}, folder) ||
        !minisign({"-S", "-l", "-s", "key.sec", "-m", setupName, "-x", "legacy.minisig"}, folder)) {
        process_memory::fail(QStringLiteral("minisign could not make the key or the signatures"));
    }
    const QString publicKey = QString::fromUtf8(readAll(folder + QStringLiteral("/key.pub")));

    std::printf("A setup of %lld MiB\n%-28s %10s %14s %14s\n", size >> 20, "", "time", "anonymous",
                "resident");
    for (const char* format : {"prehashed", "legacy"}) {
        const QByteArray signature =
            readAll(folder + u'/' + QLatin1String(format) + QStringLiteral(".minisig"));
        const Measure m = measure([&] {
            verifyMinisignSignature(setup, signature, publicKey, QLatin1String(setupName));
        });
        print(qPrintable(QStringLiteral("check, %1 signature").arg(QLatin1String(format))), m);
    }
    print("reading the file whole", measure([&] {
              const QByteArray whole = readAll(setup);
              if (whole.size() != size) {
                  process_memory::fail(QStringLiteral("cannot read %1").arg(setup));
              }
          }));
    return 0;
}
