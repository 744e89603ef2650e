// Downloading one large file from nginx on 127.0.0.1: Torvane's SingleDownload against
// `curl -o`, for the same file in the same run.
//
//   build/bench/download/bench_download [runs] [output folder]
//
// The benchmark writes a 100 MiB and a 1 GiB file into a temporary folder, starts nginx on it
// and downloads each file `runs` times (3 by default) with each client into the output folder
// (by default a folder beside the served files), taking turns. It prints the median throughput
// of each client, the ratio of Torvane's to curl's, and the resident memory of the process
// before Torvane's downloads and at their peak (VmHWM, reset before each one).
// Goals: a ratio of at least 0.9 and a peak under 64 MiB. The files hold bytes that differ from
// block to block, not zeros, so that a byte stored at the wrong offset changes their SHA-256.
//
// Each run of the 1 GiB file also downloads it with SingleDownload checking its SHA-256 (the
// digest computed once beforehand, with Qt's hash rather than the one under test). For curl,
// Torvane and the checked download the benchmark prints the median throughput, the ratio to
// curl's and the median processor time (user + system) of the client during the transfer: this
// process's own for Torvane, the reaped child's for curl. Goal: the checked download at least as
// fast as curl. A checked download that fails, its digest differing, ends the benchmark with the
// error.
//
// Torvane's time runs from the length probe to the file renamed into place. Like `curl -o` it
// leaves the file in the page cache; the curl+fsync column shows what syncing the disk would cost
// on this machine. An output folder on tmpfs (/dev/shm) takes the disk out of the comparison.
//
// A download of the 100 MiB file pauses 5 ms after every chunk, as a disk slower than the
// network would, and checks that the peak memory stays under the goal all the same.
//
// A last, broken download of the 1 GiB file goes through a forwarding proxy that cuts the
// connection once the body reaches 25 %, 50 % and 75 % of the file (nginx cannot be made to).
// SingleDownload resumes after pauses of 1, 2 and 4 s; goal: the broken run takes at most 1.1
// times an unbroken run through the same proxy plus those 7 s (the relay's own cost is not the
// resumption's), and the stored file has the source's SHA-256.

#include "download/single_download.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "net/network_settings.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace torvane;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
constexpr double ratioGoal = 0.9;
constexpr double checkedRatioGoal = 1.0;
constexpr qint64 memoryGoal = 64 * mebibyte;
constexpr double brokenGoal = 1.1;
// SingleDownload's pauses before its first three resumptions.
constexpr double resumePauses = 1.0 + 2.0 + 4.0;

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
    quint16 port() const { return m_port; }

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

struct DownloadOptions {
    // After every chunk: stands for a disk slower than the network.
    std::chrono::microseconds pause{};
    // The SHA-256 the stored file must have; empty: none checked.
    QByteArray sha256{};
};

// Returns the failure's text, empty on success: an exception thrown here would leave
// QCoro::waitFor() waiting forever.
QCoro::Task<QString> download(HttpClient& network, QString target, QUrl url,
                              DownloadOptions options) {
    SingleDownload::ProgressCallback onProgress;
    if (options.pause.count() > 0) {
        onProgress = [pause = options.pause](double) {
            std::this_thread::sleep_for(pause);
        };
    }
    SingleDownload job(network, std::move(onProgress), target, url);
    if (!options.sha256.isEmpty()) {
        job.setExpectedSha256(options.sha256);
    }
    try {
        QCoro::Task<void> starting = job.start();
        co_await starting;
        QCoro::Task<void> ending = job.completion();
        co_await ending;
    } catch (const Error& error) {
        co_return error.message();
    } catch (const std::exception& error) {
        co_return QString::fromLocal8Bit(error.what());
    }
    co_return QString();
}

double secondsSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The processor time, user and system, of this process (RUSAGE_SELF) or of the children it has
// reaped (RUSAGE_CHILDREN), in seconds.
double cpuSeconds(int who) {
    rusage usage{};
    if (::getrusage(who, &usage) != 0) {
        fail(QStringLiteral("getrusage failed: %1")
                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TorvaneRun {
    double seconds;
    double cpuSeconds;
    qint64 residentBefore;
    qint64 peak;
    QString error; // empty when the file was stored
};

TorvaneRun tryTorvaneRun(HttpClient& network, const QString& target, const QString& link,
                         const DownloadOptions& options = {}) {
    process_memory::resetPeak();
    const qint64 before = process_memory::bytes("VmRSS");
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    QString error = QCoro::waitFor(download(network, target, QUrl(link), options));
    return {secondsSince(clock), cpuSeconds(RUSAGE_SELF) - cpuBefore, before,
            process_memory::bytes("VmHWM"), std::move(error)};
}

TorvaneRun torvaneRun(HttpClient& network, const QString& target, const QString& link,
                      const DownloadOptions& options = {}) {
    TorvaneRun run = tryTorvaneRun(network, target, link, options);
    if (!run.error.isEmpty()) {
        fail(QStringLiteral("Torvane failed on %1%2: %3")
                 .arg(link,
                      options.sha256.isEmpty() ? QString()
                                               : QStringLiteral(" with its SHA-256 checked"),
                      run.error));
    }
    return run;
}

// Bytes that differ from block to block, so that a block stored at another offset shows.
void writeSourceFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot create %1").arg(path));
    }
    QByteArray block(mebibyte, Qt::Uninitialized);
    quint64 state = 0x9e3779b97f4a7c15ULL;
    for (qsizetype i = 0; i < block.size(); ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        block[i] = static_cast<char>(state >> 56);
    }
    for (qint64 at = 0; at < size; at += block.size()) {
        const quint64 index = static_cast<quint64>(at / block.size());
        std::memcpy(block.data(), &index, sizeof index);
        const qint64 n = std::min<qint64>(block.size(), size - at);
        if (file.write(block.constData(), n) != n) {
            fail(QStringLiteral("cannot write %1").arg(path));
        }
    }
    // On disk before the runs, so that its write-back does not compete with them.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        fail(QStringLiteral("cannot sync %1").arg(path));
    }
}

QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(mebibyte, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0) {
            return {};
        }
        if (n == 0) {
            break;
        }
        hash.addData(QByteArrayView(block.constData(), n));
    }
    return hash.result().toHex();
}

// Forwards every connection made to it on 127.0.0.1 to `upstreamPort` and back, in a thread of
// its own so that it does not take turns with the download on the main loop. It reads each
// answer's head to know which offset of the file its body starts at (a 206's Content-Range, else
// 0) and cuts the client's connection abruptly once a body reaches the next break point, each
// point once. Requests are taken to have no body (GET and HEAD).
class BreakingProxy : public QThread {
public:
    BreakingProxy(quint16 upstreamPort, std::vector<qint64> breakPoints)
        : m_upstreamPort(upstreamPort)
        , m_breakPoints(std::move(breakPoints)) {}
    ~BreakingProxy() override {
        quit();
        wait();
    }
    BreakingProxy(const BreakingProxy&) = delete;
    BreakingProxy& operator=(const BreakingProxy&) = delete;

    // Starts the thread and returns once it listens.
    void listen() {
        start();
        m_ready.acquire();
        if (m_port == 0) {
            fail(QStringLiteral("the proxy cannot listen"));
        }
    }
    QString link(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name);
    }
    int breaksMade() const { return m_breaksMade.load(); }
    int connections() const { return m_connections.load(); }

protected:
    void run() override {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, 0)) {
            m_port = server.serverPort();
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* client = server.nextPendingConnection()) {
                m_connections.fetch_add(1);
                new Relay(*this, client);
            }
        });
        m_ready.release();
        exec();
    }

private:
    // Bytes held in either direction before the proxy stops reading the other side.
    static constexpr qint64 relayBuffer = 4 * mebibyte;

    // One client connection and its own connection to the upstream server.
    class Relay : public QObject {
    public:
        Relay(BreakingProxy& proxy, QTcpSocket* client)
            : QObject(client)
            , m_proxy(proxy)
            , m_client(client)
            , m_upstream(new QTcpSocket(this)) {
            m_upstream->setProxy(QNetworkProxy::NoProxy);
            m_upstream->setReadBufferSize(relayBuffer);
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(m_client, &QTcpSocket::readyRead, this, &Relay::forwardRequests);
            connect(m_client, &QTcpSocket::bytesWritten, this, &Relay::onClientWritten);
            connect(m_client, &QTcpSocket::disconnected, this, [this] {
                m_clientEnded = true;
                m_upstream->abort();
                m_client->deleteLater();
            });
            connect(m_upstream, &QTcpSocket::connected, this,
                    [this] { m_upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
            connect(m_upstream, &QTcpSocket::readyRead, this, &Relay::forwardAnswers);
            connect(m_upstream, &QTcpSocket::disconnected, this, [this] {
                m_upstreamEnded = true;
                forwardAnswers();
            });
            connect(m_upstream, &QTcpSocket::errorOccurred, this, [this] {
                if (m_upstream->state() != QAbstractSocket::ConnectedState && !m_upstreamEnded) {
                    m_upstreamEnded = true;
                    forwardAnswers();
                }
            });
            // Requests written before the connection is made wait in its buffer.
            m_upstream->connectToHost(QHostAddress::LocalHost, m_proxy.m_upstreamPort);
        }

    private:
        void forwardRequests() {
            const QByteArray bytes = m_client->readAll();
            m_requests += bytes;
            for (qsizetype end = m_requests.indexOf("\r\n\r\n"); end >= 0;
                 end = m_requests.indexOf("\r\n\r\n")) {
                m_methods.push_back(m_requests.first(end).split(' ').first());
                m_requests.remove(0, end + 4);
            }
            m_upstream->write(bytes);
        }

        void onClientWritten() {
            if (m_cut) {
                if (m_client->bytesToWrite() == 0) {
                    m_client->abort();
                }
                return;
            }
            forwardAnswers();
        }

        void forwardAnswers() {
            if (m_clientEnded) {
                return;
            }
            while (!m_cut && m_client->bytesToWrite() < relayBuffer) {
                if (m_remaining == 0 && !readHead()) {
                    break;
                }
                if (m_remaining == 0) {
                    continue;
                }
                qint64 n = m_upstream->bytesAvailable();
                if (m_remaining > 0) {
                    n = std::min(n, m_remaining);
                }
                n = std::min(n, relayBuffer);
                if (n == 0) {
                    break;
                }
                bool cut = false;
                const int next = m_proxy.m_breaksMade.load();
                if (m_fileBody && next < static_cast<int>(m_proxy.m_breakPoints.size())) {
                    const qint64 point = m_proxy.m_breakPoints[next];
                    if (m_filePosition < point && m_filePosition + n >= point) {
                        n = point - m_filePosition;
                        cut = true;
                    }
                }
                m_client->write(m_upstream->read(n));
                m_filePosition += n;
                if (m_remaining > 0) {
                    m_remaining -= n;
                }
                if (cut) {
                    m_proxy.m_breaksMade.fetch_add(1);
                    m_cut = true;
                    m_upstream->abort();
                    // Closed once the client's socket has handed every byte to the system.
                    if (m_client->bytesToWrite() == 0) {
                        m_client->abort();
                    }
                    return;
                }
            }
            if (m_upstreamEnded && !m_cut && m_upstream->bytesAvailable() == 0) {
                m_client->disconnectFromHost();
            }
        }

        // Reads and forwards the next answer head once it has arrived whole; false until then.
        bool readHead() {
            while (m_upstream->bytesAvailable() > 0) {
                m_head += m_upstream->read(1);
                if (m_head.endsWith("\r\n\r\n")) {
                    break;
                }
            }
            if (!m_head.endsWith("\r\n\r\n")) {
                return false;
            }
            const QByteArray head = std::exchange(m_head, {});
            m_client->write(head);
            const QList<QByteArray> lines = head.split('\n');
            const int status = lines.first().split(' ').value(1).toInt();
            if (status >= 100 && status < 200) {
                return true; // an interim head: the answer follows
            }
            const QByteArray method = m_methods.empty() ? QByteArray() : m_methods.front();
            if (!m_methods.empty()) {
                m_methods.pop_front();
            }
            std::optional<qint64> length;
            qint64 start = 0;
            for (const QByteArray& line : lines) {
                const qsizetype colon = line.indexOf(':');
                if (colon < 0) {
                    continue;
                }
                const QByteArray name = line.first(colon).trimmed().toLower();
                const QByteArray value = line.sliced(colon + 1).trimmed();
                if (name == "content-length") {
                    length = value.toLongLong();
                } else if (name == "content-range" && value.startsWith("bytes ")) {
                    start = value.sliced(6).split('-').first().toLongLong();
                }
            }
            const bool bodyless = method == "HEAD" || status == 204 || status == 304;
            m_fileBody = status == 200 || status == 206;
            m_filePosition = status == 206 ? start : 0;
            // -1: up to the connection's end.
            m_remaining = bodyless ? 0 : length.value_or(-1);
            return true;
        }

        BreakingProxy& m_proxy;
        QTcpSocket* m_client;
        QTcpSocket* m_upstream;
        QByteArray m_requests;            // of the request head not yet complete
        std::deque<QByteArray> m_methods; // of the requests not yet answered
        QByteArray m_head;                // of the answer head not yet complete
        qint64 m_remaining = 0;           // of the body being forwarded; -1: up to the end
        bool m_fileBody = false;          // the body is a stretch of the file
        qint64 m_filePosition = 0;        // of the body's next byte in the file
        bool m_upstreamEnded = false;
        bool m_clientEnded = false;
        bool m_cut = false;
    };

    const quint16 m_upstreamPort;
    const std::vector<qint64> m_breakPoints;
    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<int> m_breaksMade{0};
    std::atomic<int> m_connections{0};
};

struct CurlRun {
    double seconds;
    double cpuSeconds;
    double secondsWithSync;
};

CurlRun curlRun(const QString& target, const QString& link) {
    // Counts curl alone: nginx, the only other child, is reaped at the end.
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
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
    const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0) {
        fail(QStringLiteral("cannot sync %1").arg(target));
    }
    return {seconds, cpu, secondsSince(clock)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One client's runs of one file.
struct Runs {
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;

    void add(double clock, double cpu) {
        seconds.push_back(clock);
        cpuSeconds.push_back(cpu);
    }
};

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
        const QString path = root + QLatin1Char('/') + c.name;
        writeSourceFile(path, c.size);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    // Outside the timing: the digest the checked downloads and the broken run must come to.
    const FileCase& large = cases.back();
    const QByteArray largeHash = sha256Of(root + QLatin1Char('/') + large.name);
    if (largeHash.isEmpty()) {
        fail(QStringLiteral("cannot read %1").arg(large.name));
    }

    const Nginx nginx(folder.path(), root);
    const std::unique_ptr<torvane::HttpClient> network = std::make_unique<HttpClient>();

    std::printf("output folder: %s, %d runs, median throughput in MiB/s\n\n", qPrintable(out),
                runs);
    std::printf("%-8s %8s %11s %8s %11s %11s %11s %10s  %s\n", "file", "curl -o", "curl+fsync",
                "Torvane", "vs curl -o", "vs c+fsync", "RSS before", "RSS peak", "goals");
    bool met = true;
    // The runs of the last file, the large one.
    Runs curlRuns;
    Runs torvaneRuns;
    Runs checkedRuns;
    for (const FileCase& c : cases) {
        const QString target = out + QLatin1Char('/') + c.name;
        const QString link = nginx.link(c.name);
        const bool checked = &c == &large;
        curlRuns = {};
        torvaneRuns = {};
        std::vector<double> curlSyncSeconds;
        qint64 before = 0;
        qint64 peak = 0;
        const auto runTorvane = [&](const DownloadOptions& options) {
            QFile::remove(target);
            const TorvaneRun torvane = torvaneRun(*network, target, link, options);
            checkDownloaded(target, c.size);
            before = std::max(before, torvane.residentBefore);
            peak = std::max(peak, torvane.peak);
            return torvane;
        };
        for (int run = 0; run < runs; ++run) {
            QFile::remove(target);
            const CurlRun curl = curlRun(target, link);
            checkDownloaded(target, c.size);
            curlRuns.add(curl.seconds, curl.cpuSeconds);
            curlSyncSeconds.push_back(curl.secondsWithSync);

            const TorvaneRun torvane = runTorvane({});
            torvaneRuns.add(torvane.seconds, torvane.cpuSeconds);
            if (checked) {
                const TorvaneRun verified = runTorvane({.sha256 = QByteArray::fromHex(largeHash)});
                checkedRuns.add(verified.seconds, verified.cpuSeconds);
            }
        }
        QFile::remove(target);

        const double size = inMebibytes(c.size);
        const double curlSpeed = size / median(curlRuns.seconds);
        const double curlSyncSpeed = size / median(curlSyncSeconds);
        const double torvaneSpeed = size / median(torvaneRuns.seconds);
        const double ratio = torvaneSpeed / curlSpeed;
        const bool goals = ratio >= ratioGoal && peak < memoryGoal;
        met = met && goals;
        std::printf("%-8s %8.0f %11.0f %8.0f %11.2f %11.2f %7.1f MiB %6.1f MiB  %s\n", c.label,
                    curlSpeed, curlSyncSpeed, torvaneSpeed, ratio, torvaneSpeed / curlSyncSpeed,
                    inMebibytes(before), inMebibytes(peak), goals ? "met" : "MISSED");
        std::fflush(stdout);
    }

    // Hashing every stored byte must not make the download slower than curl.
    std::printf("\n%s with its SHA-256 checked, medians; processor time is user + system of the "
                "client during the transfer:\n",
                large.label);
    const double curlMedian = median(curlRuns.seconds);
    const double torvaneMedian = median(torvaneRuns.seconds);
    const double checkedMedian = median(checkedRuns.seconds);
    const auto printClient = [&](const char* name, const Runs& client) {
        const double seconds = median(client.seconds);
        std::printf("  %-16s %6.0f MiB/s  %5.2fx curl -o  CPU %5.2f s\n", name,
                    inMebibytes(large.size) / seconds, curlMedian / seconds,
                    median(client.cpuSeconds));
    };
    printClient("curl -o", curlRuns);
    printClient("Torvane", torvaneRuns);
    printClient("Torvane checked", checkedRuns);
    const double checkedRatio = curlMedian / checkedMedian;
    const bool checkedMet = checkedRatio >= checkedRatioGoal;
    met = met && checkedMet;
    std::printf("  checked / curl -o = %.3f, goal at least %.1f  %s\n", checkedRatio,
                checkedRatioGoal, checkedMet ? "met" : "MISSED");
    std::fflush(stdout);

    // While the writer lags behind the network, the reply's read buffer must keep the rest of the
    // body out of memory.
    const FileCase& slow = cases.front();
    const QString target = out + QLatin1Char('/') + slow.name;
    const std::chrono::milliseconds pause(5);
    QFile::remove(target);
    const TorvaneRun run = torvaneRun(*network, target, nginx.link(slow.name), {.pause = pause});
    checkDownloaded(target, slow.size);
    QFile::remove(target);
    const bool bounded = run.peak < memoryGoal;
    met = met && bounded;
    std::printf("\n%s with a %lld ms pause after every chunk: Torvane %.0f MiB/s, RSS before %.1f "
                "MiB, peak %.1f MiB  %s\n",
                slow.label, static_cast<long long>(pause.count()),
                inMebibytes(slow.size) / run.seconds, inMebibytes(run.residentBefore),
                inMebibytes(run.peak), bounded ? "met" : "MISSED");
    std::fflush(stdout);

    // The last file again, its connection broken off three times on the way.
    const std::vector<qint64> breakPoints{large.size / 4, large.size / 2, large.size / 4 * 3};
    const QString brokenTarget = out + QLatin1Char('/') + large.name;
    // The same relay without breaks: the baseline of the broken run.
    double relayedSeconds = 0;
    {
        BreakingProxy relay(nginx.port(), {});
        relay.listen();
        QFile::remove(brokenTarget);
        const TorvaneRun relayed = tryTorvaneRun(*network, brokenTarget, relay.link(large.name));
        if (!relayed.error.isEmpty()) {
            fail(QStringLiteral("the unbroken run through the proxy failed: ") + relayed.error);
        }
        relayedSeconds = relayed.seconds;
    }
    BreakingProxy proxy(nginx.port(), breakPoints);
    proxy.listen();
    QFile::remove(brokenTarget);
    const TorvaneRun broken = tryTorvaneRun(*network, brokenTarget, proxy.link(large.name));
    const int breaks = proxy.breaksMade();
    std::printf("\n%s broken off at 25 %%, 50 %% and 75 %% through a forwarding proxy on "
                "127.0.0.1:\n",
                large.label);
    std::printf("  Torvane unbroken  %7.2f s (median; %.2f s through the proxy)\n", torvaneMedian,
                relayedSeconds);
    if (broken.error.isEmpty()) {
        std::printf("  Torvane broken    %7.2f s (%d breaks, %d connections)\n", broken.seconds,
                    breaks, proxy.connections());
    } else {
        std::printf("  Torvane broken    FAILED after %.2f s and %d of %zu breaks: %s\n",
                    broken.seconds, breaks, breakPoints.size(), qPrintable(broken.error));
        if (breaks <= 1) {
            std::printf("                    SingleDownload did not resume after the first "
                        "break\n");
        }
    }
    std::printf("  curl -o           %7.2f s (median, unbroken)\n", curlMedian);
    std::printf("  pauses            %7.2f s (1 + 2 + 4)\n", resumePauses);
    bool brokenMet = false;
    if (broken.error.isEmpty() && breaks == static_cast<int>(breakPoints.size())) {
        const double ratio = broken.seconds / (relayedSeconds + resumePauses);
        brokenMet = ratio <= brokenGoal;
        std::printf("  broken / (unbroken through the proxy + pauses) = %.3f, goal at most %.1f  "
                    "%s\n",
                    ratio, brokenGoal, brokenMet ? "met" : "MISSED");
    } else {
        std::printf("  broken / (unbroken through the proxy + pauses): none, goal at most %.1f  "
                    "MISSED\n",
                    brokenGoal);
    }
    std::fflush(stdout);
    const QByteArray storedHash = broken.error.isEmpty() ? sha256Of(brokenTarget) : QByteArray();
    const bool sameHash = storedHash == largeHash;
    std::printf("  SHA-256 source    %s\n", largeHash.constData());
    std::printf("  SHA-256 stored    %s  %s\n",
                storedHash.isEmpty() ? "(no file stored)" : storedHash.constData(),
                sameHash ? "equal" : "NOT EQUAL");
    QFile::remove(brokenTarget);
    met = met && brokenMet && sameHash;
    return met ? 0 : 2;
}
