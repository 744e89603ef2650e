// Downloading one large file from nginx on 127.0.0.1: Torvane's SingleDownload against
// `curl -o`, for the same file in the same run.
//
//   build/bench/download/bench_download [runs] [output folder]
//
// The benchmark writes a 100 MiB and a 1 GiB file (sparse) into a temporary folder, starts nginx
// on it and downloads each file `runs` times (3 by default) with each client into the output
// folder (by default a folder beside the served files), taking turns. It prints the median
// throughput of each client, the ratio of Torvane's to curl's, and the resident memory of the
// process before Torvane's downloads and at their peak (VmHWM, reset before each one).
// Goals: a ratio of at least 0.9 and a peak under 64 MiB.
//
// Torvane's time runs from the length probe to the file renamed into place. Like `curl -o` it
// leaves the file in the page cache; the curl+fsync column shows what syncing the disk would cost
// on this machine. An output folder on tmpfs (/dev/shm) takes the disk out of the comparison.
//
// A last download of the 100 MiB file pauses 5 ms after every chunk, as a disk slower than the
// network would, and checks that the peak memory stays under the goal all the same.

#include "download/single_download.h"
#include "net/http_client.h"
#include "net/network_settings.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace torvane;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
constexpr double ratioGoal = 0.9;
constexpr qint64 memoryGoal = 64 * mebibyte;

struct FileCase {
    const char* label;
    QString name;
    qint64 size;
};

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "bench_download: %s\n", qPrintable(why));
    std::exit(1);
}

quint16 freePort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        fail(QStringLiteral("no free port: %1").arg(server.errorString()));
    }
    return server.serverPort();
}

// nginx with one worker serving `root`, its own pid, logs and temporary folders under `folder`.
class Nginx {
public:
    Nginx(const QString& folder, const QString& root)
        : m_port(freePort()) {
        for (const char* sub : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            QDir(folder).mkpath(QStringLiteral("temp/") + QString::fromLatin1(sub));
        }
        const QString config = QStringLiteral("worker_processes 1;\n"
                                              "pid %1/nginx.pid;\n"
                                              "error_log %1/error.log;\n"
                                              "events { worker_connections 64; }\n"
                                              "http {\n"
                                              "    access_log off;\n"
                                              "    sendfile on;\n"
                                              "    client_body_temp_path %1/temp/client_body;\n"
                                              "    proxy_temp_path %1/temp/proxy;\n"
                                              "    fastcgi_temp_path %1/temp/fastcgi;\n"
                                              "    uwsgi_temp_path %1/temp/uwsgi;\n"
                                              "    scgi_temp_path %1/temp/scgi;\n"
                                              "    server {\n"
                                              "        listen 127.0.0.1:%2;\n"
                                              "        root %3;\n"
                                              "    }\n"
                                              "}\n")
                                   .arg(folder)
                                   .arg(m_port)
                                   .arg(root);
        const QString configPath = folder + QStringLiteral("/nginx.conf");
        QFile file(configPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) {
            fail(QStringLiteral("cannot write %1").arg(configPath));
        }
        file.close();

        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral("nginx"),
                        {QStringLiteral("-c"), configPath, QStringLiteral("-g"),
                         QStringLiteral("daemon off;")});
        if (!m_process.waitForStarted()) {
            fail(QStringLiteral("cannot start nginx: %1").arg(m_process.errorString()));
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(100)) {
                return;
            }
            QThread::msleep(50);
        }
        fail(QStringLiteral("nginx does not answer on port %1").arg(m_port));
    }
    ~Nginx() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    QString link(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name);
    }

private:
    quint16 m_port;
    QProcess m_process;
};

void checkDownloaded(const QString& path, qint64 size) {
    if (QFileInfo(path).size() != size) {
        fail(QStringLiteral("%1 has %2 bytes instead of %3")
                 .arg(path)
                 .arg(QFileInfo(path).size())
                 .arg(size));
    }
}

// `pause` after every chunk stands for a disk slower than the network.
QCoro::Task<void> download(HttpClient& network, QString target, QUrl url,
                           std::chrono::microseconds pause) {
    SingleDownload::ProgressCallback onProgress;
    if (pause.count() > 0) {
        onProgress = [pause](double) {
            std::this_thread::sleep_for(pause);
        };
    }
    SingleDownload job(network, std::move(onProgress), target, url);
    QCoro::Task<void> starting = job.start();
    co_await starting;
    QCoro::Task<void> ending = job.completion();
    co_await ending;
}

double secondsSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

struct TorvaneRun {
    double seconds;
    qint64 residentBefore;
    qint64 peak;
};

TorvaneRun torvaneRun(HttpClient& network, const QString& target, const QString& link,
                      std::chrono::microseconds pause = {}) {
    process_memory::resetPeak();
    const qint64 before = process_memory::bytes("VmRSS");
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(download(network, target, QUrl(link), pause));
    return {secondsSince(clock), before, process_memory::bytes("VmHWM")};
}

struct CurlRun {
    double seconds;
    double secondsWithSync;
};

CurlRun curlRun(const QString& target, const QString& link) {
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedChannels);
    curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--show-error"),
                                        QStringLiteral("--fail"), QStringLiteral("--noproxy"),
                                        QStringLiteral("*"), QStringLiteral("-o"), target, link});
    if (!curl.waitForFinished(-1) || curl.exitStatus() != QProcess::NormalExit ||
        curl.exitCode() != 0) {
        fail(QStringLiteral("curl failed on %1").arg(link));
    }
    const double seconds = secondsSince(clock);
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0) {
        fail(QStringLiteral("cannot sync %1").arg(target));
    }
    return {seconds, secondsSince(clock)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double inMebibytes(qint64 bytes) {
    return static_cast<double>(bytes) / mebibyte;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir folder;
    if (!folder.isValid()) {
        fail(QStringLiteral("cannot create a temporary folder"));
    }
    const QString root = folder.filePath(QStringLiteral("www"));
    const QString out =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : folder.filePath(QStringLiteral("out"));
    if (!QDir().mkpath(root) || !QDir().mkpath(out)) {
        fail(QStringLiteral("cannot create %1 and %2").arg(root, out));
    }
    // nginx's workers run as nobody: they must reach the document root.
    const auto reachable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(folder.path(), reachable);
    QFile::setPermissions(root, reachable);

    const std::vector<FileCase> cases{{"100 MiB", QStringLiteral("100MiB.bin"), 100 * mebibyte},
                                      {"1 GiB", QStringLiteral("1GiB.bin"), 1024 * mebibyte}};
    for (const FileCase& c : cases) {
        QFile file(root + QLatin1Char('/') + c.name);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(c.size)) {
            fail(QStringLiteral("cannot create %1").arg(file.fileName()));
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    const Nginx nginx(folder.path(), root);
    const std::unique_ptr<torvane::HttpClient> network = std::make_unique<HttpClient>();

    std::printf("output folder: %s, %d runs, median throughput in MiB/s\n\n", qPrintable(out),
                runs);
    std::printf("%-8s %8s %11s %8s %11s %11s %11s %10s  %s\n", "file", "curl -o", "curl+fsync",
                "Torvane", "vs curl -o", "vs c+fsync", "RSS before", "RSS peak", "goals");
    bool met = true;
    for (const FileCase& c : cases) {
        const QString target = out + QLatin1Char('/') + c.name;
        const QString link = nginx.link(c.name);
        std::vector<double> curlSeconds;
        std::vector<double> curlSyncSeconds;
        std::vector<double> torvaneSeconds;
        qint64 before = 0;
        qint64 peak = 0;
        for (int run = 0; run < runs; ++run) {
            QFile::remove(target);
            const CurlRun curl = curlRun(target, link);
            checkDownloaded(target, c.size);
            curlSeconds.push_back(curl.seconds);
            curlSyncSeconds.push_back(curl.secondsWithSync);

            QFile::remove(target);
            const TorvaneRun torvane = torvaneRun(*network, target, link);
            checkDownloaded(target, c.size);
            torvaneSeconds.push_back(torvane.seconds);
            before = std::max(before, torvane.residentBefore);
            peak = std::max(peak, torvane.peak);
        }
        QFile::remove(target);

        const double size = inMebibytes(c.size);
        const double curlSpeed = size / median(curlSeconds);
        const double curlSyncSpeed = size / median(curlSyncSeconds);
        const double torvaneSpeed = size / median(torvaneSeconds);
        const double ratio = torvaneSpeed / curlSpeed;
        const bool goals = ratio >= ratioGoal && peak < memoryGoal;
        met = met && goals;
        std::printf("%-8s %8.0f %11.0f %8.0f %11.2f %11.2f %7.1f MiB %6.1f MiB  %s\n", c.label,
                    curlSpeed, curlSyncSpeed, torvaneSpeed, ratio, torvaneSpeed / curlSyncSpeed,
                    inMebibytes(before), inMebibytes(peak), goals ? "met" : "MISSED");
        std::fflush(stdout);
    }

    // While the writer lags behind the network, the reply's read buffer must keep the rest of the
    // body out of memory.
    const FileCase& slow = cases.front();
    const QString target = out + QLatin1Char('/') + slow.name;
    const std::chrono::milliseconds pause(5);
    QFile::remove(target);
    const TorvaneRun run = torvaneRun(*network, target, nginx.link(slow.name), pause);
    checkDownloaded(target, slow.size);
    QFile::remove(target);
    const bool bounded = run.peak < memoryGoal;
    met = met && bounded;
    std::printf("\n%s with a %lld ms pause after every chunk: Torvane %.0f MiB/s, RSS before %.1f "
                "MiB, peak %.1f MiB  %s\n",
                slow.label, static_cast<long long>(pause.count()),
                inMebibytes(slow.size) / run.seconds, inMebibytes(run.residentBefore),
                inMebibytes(run.peak), bounded ? "met" : "MISSED");
    return met ? 0 : 2;
}
