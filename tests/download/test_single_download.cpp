#include "download/cancel_exception.h"
#include "download/logic_exception.h"
#include "download/single_download.h"
#include "download_test_support.h"
#include "log_capture.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "net/network_error.h"
#include "task_outcome.h"
#include "test_http_server.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

using namespace torvane;
using Fault = TestHttpServer::Fault;

Q_DECLARE_METATYPE(TestHttpServer::Fault)

namespace {

constexpr qint64 fileSize = 3 * 1024 * 1024 + 123;

enum class Kind { Socket, HttpProtocol, Redirect, Status, FileSystem };

bool failedAs(const TaskOutcome<void>& outcome, Kind kind) {
    switch (kind) {
    case Kind::Socket:
        return outcome.failedWith<SocketError>();
    case Kind::HttpProtocol:
        return outcome.failedWith<HttpProtocolError>();
    case Kind::Redirect:
        return outcome.failedWith<RedirectError>();
    case Kind::Status:
        return outcome.failedWith<HttpStatusError>();
    case Kind::FileSystem:
        return outcome.failedWith<FileSystemError>();
    }
    return false;
}

int statusOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpStatusError& e) {
        return e.status();
    } catch (...) {
        return 0;
    }
}

quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

#ifndef Q_OS_WIN
// Lets the process write files of at most `bytes` bytes for its lifetime; a larger write fails
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
#endif

const QByteArray earlierContent = "an earlier, complete setup";

// How the file on the server changes before a resumption asks for its rest.
enum class Change {
    None,
    // Replaced by a longer file under a new ETag.
    NewFile,
    // Replaced by another file of the same length that keeps its validators.
    SameValidators,
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestSingleDownload : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_network = std::make_unique<HttpClient>();

private Q_SLOTS:
    // The length probe, streaming and progress, for the ways a server announces a length.
    void streamsTheBodyWithProgress() {
        struct Case {
            const char* name;
            QString path;
            QList<Fault> faults;
            qint64 probed;
            int headsAfterStart;
            double lastFraction;
        };
        const double size = static_cast<double>(fileSize);
        const std::vector<Case> cases{
            {"announced length", QStringLiteral("setup.exe"), {}, fileSize, 1, 1.0},
            {"redirected",
             QStringLiteral("moved.exe"),
             {Fault{.redirectTo = QStringLiteral("setup.exe")}},
             fileSize,
             1,
             1.0},
            {"no length",
             QStringLiteral("setup.exe"),
             {Fault{.noContentLength = true}},
             SingleDownload::unknownLength,
             1,
             -size},
            {"HEAD refused",
             QStringLiteral("setup.exe"),
             {Fault{.method = "HEAD", .status = 405}},
             SingleDownload::unknownLength,
             1,
             -size},
            {"HEAD says 0",
             QStringLiteral("setup.exe"),
             {Fault{.method = "HEAD", .contentLength = 0}},
             0,
             3,
             -size},
            {"HEAD shorter than GET",
             QStringLiteral("setup.exe"),
             {Fault{.method = "HEAD", .contentLength = fileSize / 2}},
             fileSize / 2,
             1,
             size / static_cast<double>(fileSize / 2)},
            {"chunked",
             QStringLiteral("setup.exe"),
             {Fault{.method = "GET", .chunked = true}},
             fileSize,
             1,
             1.0},
            // Interim answers come before the real one, as HTTP allows.
            {"interim answers first",
             QStringLiteral("setup.exe"),
             {Fault{.interimStatuses = {100, 102, 103}}},
             fileSize,
             1,
             1.0},
            {"labelled identity",
             QStringLiteral("setup.exe"),
             {Fault{.extraHeaders = {"Content-Encoding: identity"}}},
             fileSize,
             1,
             1.0},
            // The probe is a floor, not a ceiling, for a body of no announced length.
            {"HEAD shorter than a GET of no length",
             QStringLiteral("setup.exe"),
             {Fault{.method = "HEAD", .contentLength = fileSize / 2},
              Fault{.method = "GET", .noContentLength = true}},
             fileSize / 2,
             1,
             size / static_cast<double>(fileSize / 2)},
        };
        const QByteArray expected = generatedBytes(fileSize);

        for (const Case& c : cases) {
            TestHttpServer server;
            server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
            for (const Fault& fault : c.faults) {
                server.setFault(c.path, fault);
            }
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("setup.exe"));
            std::vector<double> fractions;
            const auto job = makeDownload(*m_network, server, c.path, target, &fractions);

            // A second probe sends nothing once a length other than 0 is known.
            for (int i = 0; i < 2; ++i) {
                const auto probe = runTask(job->retrieveLength());
                QVERIFY2(probe.value, qPrintable(errorText(probe.error)));
                QCOMPARE(*probe.value, c.probed);
            }
            QVERIFY2(!QFile::exists(target), c.name);

            const auto started = runTask(job->start());
            QVERIFY2(started.value, qPrintable(errorText(started.error)));
            const auto completed = outcomeOf(*job);
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));

            // The file is asked for as the server holds it, never in a coding.
            for (const QByteArray method : {"HEAD", "GET"}) {
                QVERIFY2(
                    server.requestHeaders(method, c.path).contains("Accept-Encoding: identity"),
                    c.name);
            }
            QVERIFY2(server.requestCount("HEAD", c.path) == c.headsAfterStart, c.name);
            QVERIFY2(server.requestCount("GET", c.path) == 1, c.name);
            QVERIFY2(readFile(target) == expected, c.name);
            QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("setup.exe")});
            QCOMPARE(job->receivedLength(), fileSize);

            // One report per chunk, never the body in one piece.
            QVERIFY2(fractions.size() > 1, c.name);
            QVERIFY2(std::is_sorted(
                         fractions.begin(), fractions.end(),
                         [&](double a, double b) { return c.lastFraction > 0 ? a < b : a > b; }),
                     c.name);
            QVERIFY2(qFuzzyCompare(fractions.back(), c.lastFraction), c.name);
        }
    }

    // Failures of the request or of the body: the error kind reaches both start() and the
    // completion as it should, no partial file is left, and an earlier file stays as it was.
    void failuresLeaveNoPartialFile() {
        struct Case {
            const char* name;
            QList<Fault> faults;
            bool refused;
            bool startFails;
            Kind kind;
            int status;
        };
        const std::vector<Case> cases{
            {"404 on GET", {Fault{.method = "GET", .status = 404}}, false, true, Kind::Status, 404},
            {"500 on GET", {Fault{.method = "GET", .status = 500}}, false, true, Kind::Status, 500},
            {"missing everywhere", {Fault{.status = 404}}, false, true, Kind::Status, 404},
            {"refused", {}, true, true, Kind::Socket, 0},
            {"reset before answer",
             {Fault{.method = "GET", .resetConnection = true}},
             false,
             true,
             Kind::Socket,
             0},
            {"no answer", {Fault{.method = "GET", .delayMs = 5000}}, false, true, Kind::Socket, 0},
            {"redirect loop",
             {Fault{.redirectTo = QStringLiteral("setup.exe")}},
             false,
             true,
             Kind::Redirect,
             0},
            {"redirect loop on GET",
             {Fault{.method = "GET", .redirectTo = QStringLiteral("setup.exe")}},
             false,
             true,
             Kind::Redirect,
             0},
            {"dropped mid-body",
             {Fault{.method = "GET", .dropAfterBytes = 200'000}},
             false,
             false,
             Kind::HttpProtocol,
             0},
            // Without an announced length, only the probed one tells a cut body from a whole one.
            {"dropped mid-body, no length announced",
             {Fault{.method = "GET", .noContentLength = true, .dropAfterBytes = 200'000}},
             false,
             false,
             Kind::HttpProtocol,
             0},
            {"dropped mid-body, chunked",
             {Fault{.method = "GET", .chunked = true, .dropAfterBytes = 200'000}},
             false,
             false,
             Kind::HttpProtocol,
             0},
            // Answers that are not the whole file, whatever their status says.
            {"206 to a request for the whole file",
             {Fault{
                 .method = "GET",
                 .status = 206,
                 .extraHeaders = {"Content-Range: bytes 0-49999/" + QByteArray::number(fileSize)},
                 .statusBody = QByteArray(50'000, 'x')}},
             false,
             true,
             Kind::HttpProtocol,
             0},
            {"204 on HEAD and GET", {Fault{.status = 204}}, false, true, Kind::HttpProtocol, 0},
            {"two different lengths",
             {Fault{.method = "GET", .extraHeaders = {"Content-Length: 1000"}}},
             false,
             true,
             Kind::HttpProtocol,
             0},
            {"300 with a body",
             {Fault{.method = "GET", .status = 300, .statusBody = QByteArray(1000, 'x')}},
             false,
             true,
             Kind::Status,
             300},
            {"stalled mid-body",
             {Fault{.method = "GET", .stallAfterBytes = 200'000}},
             false,
             false,
             Kind::Socket,
             0},
        };
        const NetworkSettings quickTimeout{.inactivityTimeout = std::chrono::milliseconds(300)};

        for (const Case& c : cases) {
            for (const bool earlierFile : {false, true}) {
                const QString name = QStringLiteral("%1%2").arg(
                    QString::fromLatin1(c.name),
                    earlierFile ? QStringLiteral(", earlier file") : QString());
                TestHttpServer server;
                server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
                for (const Fault& fault : c.faults) {
                    server.setFault(QStringLiteral("setup.exe"), fault);
                }
                QTemporaryDir dir;
                const QString target = dir.filePath(QStringLiteral("setup.exe"));
                if (earlierFile) {
                    QVERIFY(writeFile(target, earlierContent));
                }
                const QUrl url =
                    c.refused
                        ? QUrl(QStringLiteral("http://127.0.0.1:%1/setup.exe").arg(closedPort()))
                        : server.baseUrl().resolved(QUrl(QStringLiteral("setup.exe")));
                SingleDownload job(*m_network, {}, target, url, quickTimeout);

                const auto started = runTask(job.start());
                const auto completed = outcomeOf(job);
                QVERIFY2(!completed.value, qPrintable(name));
                QVERIFY2(failedAs(completed, c.kind),
                         qPrintable(name + QStringLiteral(": ") + errorText(completed.error)));
                QVERIFY2(statusOf(completed.error) == c.status, qPrintable(name));
                QVERIFY2(errorIsNetworkError(completed.error) ==
                             (c.kind == Kind::Socket || c.kind == Kind::HttpProtocol ||
                              c.kind == Kind::Redirect),
                         qPrintable(name));
                if (c.startFails) {
                    QVERIFY2(failedAs(started, c.kind), qPrintable(name));
                    QCOMPARE(errorText(started.error), errorText(completed.error));
                    QVERIFY2(runTask(job.abort()).failedWith<LogicException>(), qPrintable(name));
                } else {
                    QVERIFY2(started.value,
                             qPrintable(name + QStringLiteral(": ") + errorText(started.error)));
                }

                QCOMPARE(folderEntries(dir.path()),
                         earlierFile ? QStringList{QStringLiteral("setup.exe")} : QStringList{});
                if (earlierFile) {
                    QCOMPARE(readFile(target), earlierContent);
                }
            }
        }
    }

    // A chunked body with no length announced anywhere, cut at every kind of place of its
    // framing: never stored, always a protocol failure. The verdict rests on the framing alone,
    // not on timing, so a few runs per place suffice to show that the delivery of the bytes in
    // other pieces changes nothing; the parser's own test splits the bytes everywhere. 20 runs
    // per place made the old client's intermittent success (11 runs in 20) all but certain to
    // show.
    void chunkedBodyCutAnywhereIsNeverStored() {
        // Three chunks of 1,000, 1,000 and 500 bytes: "3e8\r\n" + data + "\r\n" is 1,007 bytes,
        // "1f4\r\n" + data + "\r\n" 507, and the last chunk "0\r\n\r\n" 5: 2,526 in all.
        constexpr qint64 size = 2'500;
        constexpr qint64 whole = 2 * 1'007 + 507 + 5;
        struct Case {
            const char* name;
            qint64 cut;
        };
        const std::vector<Case> cuts{
            {"inside the first size line", 2},
            {"after the first size line", 5},
            {"inside the first chunk's data", 500},
            {"after a chunk's data, before its CR LF", 1'005},
            {"between two chunks", 1'007},
            {"between the last data chunk and the last chunk", whole - 5},
            {"inside the last chunk", whole - 3},
            {"before the last CR LF", whole - 2},
            {"before the last LF", whole - 1},
        };
        constexpr int runsPerCut = 20;
        for (const Case& c : cuts) {
            for (int run = 0; run < runsPerCut; ++run) {
                TestHttpServer server;
                server.setGeneratedFile(QStringLiteral("setup.exe"), size);
                server.setFault(QStringLiteral("setup.exe"),
                                Fault{.chunked = true, .cutChunkedAt = c.cut, .chunkBytes = 1'000});
                QTemporaryDir dir;
                const QString target = dir.filePath(QStringLiteral("setup.exe"));
                const auto job =
                    makeDownload(*m_network, server, QStringLiteral("setup.exe"), target);
                runTask(job->start());
                const auto completed = outcomeOf(*job);
                QVERIFY2(completed.failedWith<HttpProtocolError>(),
                         qPrintable(QStringLiteral("%1, run %2: %3")
                                        .arg(QString::fromLatin1(c.name))
                                        .arg(run)
                                        .arg(errorText(completed.error))));
                QCOMPARE(folderEntries(dir.path()), QStringList{});
            }
        }

        // The same answer, whole, is stored.
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("setup.exe"), size);
        server.setFault(QStringLiteral("setup.exe"), Fault{.chunked = true, .chunkBytes = 1'000});
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("setup.exe"));
        const auto job = makeDownload(*m_network, server, QStringLiteral("setup.exe"), target);
        QVERIFY(runTask(job->start()).value);
        QVERIFY(outcomeOf(*job).value);
        QCOMPARE(readFile(target), generatedBytes(size));
    }

    // A length probe that fails, whether refused, dropped, silent or answered with a body,
    // leaves the verdict to the GET, which many such servers and filters still serve, whatever
    // then happens to the GET; a body after a HEAD answer spoils no later request.
    void failedProbeLeavesTheVerdictToTheGet_data() {
        QTest::addColumn<Fault>("headFault");
        QTest::addColumn<Fault>("getFault");
        QTest::addColumn<qint64>("probed");
        QTest::addColumn<int>("gets");
        QTest::addColumn<int>("failure"); // HTTP status of the failure, -1 for a socket error,
                                          // 0 when the file is stored
        const Fault refused{.method = "HEAD", .status = 405};
        const Fault dropped{.method = "HEAD", .resetConnection = true};
        const Fault silent{.method = "HEAD", .delayMs = 60'000};
        const Fault withBody{.method = "HEAD", .headBodyAfterMs = 0};
        const Fault bodyAfter{.method = "HEAD", .headBodyAfterMs = 50};
        const Fault broken{.method = "GET", .breakAfterBytes = {300'000}};
        const Fault missing{.method = "GET", .status = 404};
        const Fault getDropped{.method = "GET", .resetConnection = true};
        const qint64 none = SingleDownload::unknownLength;
        QTest::newRow("HEAD refused") << refused << Fault{} << none << 1 << 0;
        QTest::newRow("HEAD dropped") << dropped << Fault{} << none << 1 << 0;
        QTest::newRow("HEAD silent") << silent << Fault{} << none << 1 << 0;
        QTest::newRow("HEAD with a body") << withBody << Fault{} << fileSize << 1 << 0;
        QTest::newRow("HEAD with a body after its head")
            << bodyAfter << Fault{} << fileSize << 1 << 0;
        QTest::newRow("HEAD dropped, body broken") << dropped << broken << none << 2 << 0;
        QTest::newRow("HEAD with a body after its head, body broken")
            << bodyAfter << broken << fileSize << 2 << 0;
        QTest::newRow("HEAD dropped, GET refused") << dropped << missing << none << 1 << 404;
        QTest::newRow("HEAD silent, GET dropped") << silent << getDropped << none << 1 << -1;
    }

    void failedProbeLeavesTheVerdictToTheGet() {
        QFETCH(Fault, headFault);
        QFETCH(Fault, getFault);
        QFETCH(qint64, probed);
        QFETCH(int, gets);
        QFETCH(int, failure);
        const QString path = QStringLiteral("setup.exe");
        TestHttpServer server;
        server.setGeneratedFile(path, fileSize);
        server.setValidators(path, "\"v1\"", {});
        server.setFault(path, headFault);
        server.setFault(path, getFault);
        QTemporaryDir dir;
        const QString target = dir.filePath(path);
        const auto job =
            makeDownload(*m_network, server, path, target, nullptr,
                         NetworkSettings{.inactivityTimeout = std::chrono::seconds(1),
                                         .resumePause = std::chrono::milliseconds(10)});

        const auto length = runTask(job->retrieveLength());
        QVERIFY2(length.value, qPrintable(errorText(length.error)));
        QCOMPARE(*length.value, probed);
        runTask(job->start());
        const auto completed = outcomeOf(*job);

        QCOMPARE(server.requestCount("HEAD", path), 1);
        if (headFault.headBodyAfterMs) {
            // The server may read a request sent on a connection a HEAD's body spoiled before
            // the client gives that connection up.
            QVERIFY(server.requestCount("GET", path) >= gets);
        } else {
            QCOMPARE(server.requestCount("GET", path), gets);
        }
        if (failure == 0) {
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
            QVERIFY(readFile(target) == generatedBytes(fileSize));
        } else {
            QVERIFY2(failure < 0 ? completed.failedWith<SocketError>()
                                 : statusOf(completed.error) == failure,
                     qPrintable(errorText(completed.error)));
            QCOMPARE(folderEntries(dir.path()), QStringList{});
        }
    }

    // What a network hands over in place of a setup (a proxy's or a portal's login page) is not
    // stored under the setup's name, and the reason names what came. Executables, installer
    // packages and archives are judged by their first bytes, other files by whether the server
    // calls them a web page; a page asked for, and any other kind, is stored as served.
    void pageInPlaceOfASetup_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("came"); // what the reason names; empty when stored
        const QByteArray page = "<!DOCTYPE html>\n<html><body><form>Log in</form></body></html>\n";
        const QByteArray exe = "MZ\x90\0\x03\0\0\0\x04\0\0\0\xff\xff" + QByteArray(200, '\0');
        const QByteArray msi = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(200, '\0');
        const QByteArray zip = "PK\x03\x04" + QByteArray(200, '\0');
        const QByteArray html = "text/html; charset=utf-8";
        const QByteArray binary = "application/octet-stream";
        const QString webPage = QStringLiteral("a web page");
        const auto row = [](const char* name, const QString& file, const QByteArray& body,
                            const QByteArray& contentType, const Fault& fault,
                            const QString& came) {
            QTest::newRow(name) << file << body << contentType << fault << came;
        };
        row("a page for a .exe", "Setup.exe", page, html, {}, webPage);
        row("a page for a .exe, called a file", "Setup.exe", page, binary, {}, webPage);
        row("a page after blanks and a byte order mark", "Setup.exe", "\xEF\xBB\xBF\r\n  " + page,
            binary, {}, webPage);
        row("a page for a .msi", "Setup.msi", page, html, {}, webPage);
        row("a page for a .zip", "Tool.zip", page, binary, {}, webPage);
        row("a page for a .dll", "Helper.DLL", page, html, {}, webPage);
        row("a page for a .txt", "Notes.txt", page, html, {}, webPage);
        row("a page for a .7z", "Tool.7z", page, html, {}, webPage);
        row("other bytes for a .exe", "Setup.exe",
            "\x7f"
            "ELF" +
                QByteArray(100, '\0'),
            binary, {}, QStringLiteral("a file that does not begin as .exe files do"));
        row("an empty .exe", "Setup.exe", "", binary, {},
            QStringLiteral("a file that does not begin as .exe files do"));
        row("a .exe", "Setup.exe", exe, binary, {}, {});
        row("a .exe called a web page", "SETUP.EXE", exe, html, {}, {});
        row("a .msi", "Setup.msi", msi, binary, {}, {});
        row("a .zip", "Tool.zip", zip, binary, {}, {});
        row("a .exe shorter than the bytes looked at", "Tiny.exe", "MZ", binary, {}, {});
        row("a .msi a byte at a time", "Setup.msi", msi, binary,
            Fault{.chunked = true, .chunkBytes = 1}, {});
        row("a page a byte at a time", "Setup.msi", page, binary,
            Fault{.chunked = true, .chunkBytes = 1}, webPage);
        row("a .exe resumed after its first byte", "Setup.exe", exe, binary,
            Fault{.method = "GET", .breakAfterBytes = {1}}, {});
        row("a page asked for", "Readme.html", page, html, {}, {});
        row("any bytes of another kind", "Tool.7z", page, binary, {}, {});
        row("a text file", "Notes.txt", "plain notes", "text/plain", {}, {});
    }

    void pageInPlaceOfASetup() {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(Fault, fault);
        QFETCH(QString, came);
        TestHttpServer server;
        server.setFile(name, body, contentType);
        server.setValidators(name, "\"v1\"", {});
        server.setFault(name, fault);
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        const auto job =
            makeDownload(*m_network, server, name, target, nullptr,
                         NetworkSettings{.resumePause = std::chrono::milliseconds(10)});

        runTask(job->start());
        const auto completed = outcomeOf(*job);

        if (came.isEmpty()) {
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
            QCOMPARE(readFile(target), body);
        } else {
            QVERIFY2(completed.failedWith<FormatError>(), qPrintable(errorText(completed.error)));
            QCOMPARE(errorText(completed.error),
                     QStringLiteral("The server sent %1 for %2 (%3)")
                         .arg(came, name, server.baseUrl().resolved(QUrl(name)).toDisplayString()));
            QVERIFY(!errorIsNetworkError(completed.error));
            QCOMPARE(folderEntries(dir.path()), QStringList{});
        }
    }

    // Only the bytes as the server holds them are asked for: a setup the server compresses
    // anyway, first or on a resumption, fails with that reason and is not stored, unless the
    // coding is the file's own format (a .gz labelled gzip, as servers that map extensions to
    // codings label it).
    void codedSetup_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("onResumption"); // the fault applies to the resumption alone
        QTest::addColumn<QString>("coding");    // the reason names; empty when stored
        const auto coded = [](QList<QByteArray> fields, bool chunked = false) {
            return Fault{.chunked = chunked, .extraHeaders = std::move(fields)};
        };
        QTest::newRow("gzip") << "Setup.exe" << coded({"Content-Encoding: gzip"}) << false
                              << "gzip";
        QTest::newRow("gzip, chunked")
            << "Tool.7z" << coded({"Content-Encoding: gzip"}, true) << false << "gzip";
        QTest::newRow("two codings")
            << "Setup.msi" << coded({"Content-Encoding: gzip, br"}) << false << "gzip, br";
        QTest::newRow("two fields")
            << "Setup.msi" << coded({"Content-Encoding: identity", "Content-Encoding: br"}) << false
            << "br";
        QTest::newRow("on the resumption")
            << "Setup.exe" << coded({"Content-Encoding: gzip"}) << true << "gzip";
        QTest::newRow("a .gz labelled gzip")
            << "Tool.tar.gz" << coded({"Content-Encoding: gzip"}) << false << "";
        QTest::newRow("a .gz labelled br")
            << "Tool.tar.gz" << coded({"Content-Encoding: br"}) << false << "br";
    }

    void codedSetup() {
        QFETCH(QString, name);
        QFETCH(Fault, fault);
        QFETCH(bool, onResumption);
        QFETCH(QString, coding);
        TestHttpServer server;
        const QByteArray body = "MZ" + QByteArray(100'000, 'x');
        server.setFile(name, body);
        server.setValidators(name, "\"v1\"", {});
        if (onResumption) {
            server.setFault(name, Fault{.method = "GET", .breakAfterBytes = {1000}});
            server.setRequestHook(
                [&server, name, fault](const QByteArray& method, const QString& path, int count) {
                    if (method == "GET" && path == name && count == 2) {
                        server.clearFaults();
                        server.setFault(name, fault);
                    }
                });
        } else {
            server.setFault(name, fault);
        }
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        const auto job =
            makeDownload(*m_network, server, name, target, nullptr,
                         NetworkSettings{.resumePause = std::chrono::milliseconds(10)});

        runTask(job->start());
        const auto completed = outcomeOf(*job);

        if (coding.isEmpty()) {
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
            QCOMPARE(readFile(target), body);
            return;
        }
        QVERIFY2(completed.failedWith<FormatError>(), qPrintable(errorText(completed.error)));
        const QString address = server.baseUrl().resolved(QUrl(name)).toDisplayString();
        QCOMPARE(errorText(completed.error, Language::English),
                 QStringLiteral("The server compressed the file (%1) although it was asked not to "
                                "(%2)")
                     .arg(coding, address));
        QCOMPARE(errorText(completed.error, Language::French),
                 QStringLiteral("Le serveur a compressé le fichier (%1) alors qu'il lui était "
                                "demandé de ne pas le faire (%2)")
                     .arg(coding, address));
        QVERIFY(!errorIsNetworkError(completed.error));
        QCOMPARE(folderEntries(dir.path()), QStringList{});
        QCOMPARE(server.requestCount("GET", name), onResumption ? 2 : 1);
    }

    // cancel() stops the job at any stage, a probe or a request still waiting for its answer
    // included, at once and without a partial file.
    void cancelAtAnyStage() {
        struct Case {
            const char* name;
            Fault fault;
            bool probeFirst;
        };
        const std::vector<Case> cases{
            {"probe waiting for its answer", Fault{.method = "HEAD", .delayMs = 5000}, true},
            {"GET waiting for its answer", Fault{.method = "GET", .delayMs = 5000}, false},
            {"body under way", Fault{.method = "GET", .stallAfterBytes = 100'000}, false},
        };
        for (const Case& c : cases) {
            TestHttpServer server;
            server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
            server.setFault(QStringLiteral("setup.exe"), c.fault);
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("setup.exe"));
            const auto job = makeDownload(*m_network, server, QStringLiteral("setup.exe"), target);
            std::optional<QCoro::Task<qint64>> probing;
            std::optional<QCoro::Task<void>> starting;
            if (c.probeFirst) {
                probing.emplace(job->retrieveLength());
                QTRY_COMPARE(server.requestCount("HEAD", QStringLiteral("setup.exe")), 1);
            } else {
                starting.emplace(job->start());
                QTRY_COMPARE(server.requestCount("GET", QStringLiteral("setup.exe")), 1);
            }
            job->cancel();
            if (probing) {
                QVERIFY2(runTask(std::move(*probing)).failedWith<CancelException>(), c.name);
                QVERIFY2(runTask(job->start()).failedWith<CancelException>(), c.name);
            } else {
                QVERIFY2(runTask(std::move(*starting)).failedWith<CancelException>() ||
                             job->hasResponse(),
                         c.name);
            }
            QVERIFY2(outcomeOf(*job).failedWith<CancelException>(), c.name);
            QCOMPARE(folderEntries(dir.path()), QStringList{});
            QCOMPARE(server.requestCount("GET", QStringLiteral("setup.exe")), c.probeFirst ? 0 : 1);
        }
    }

    // A transfer that breaks off after bytes were stored goes on from where it broke off, as
    // long as the server names the file by a strong validator and each attempt brings new bytes;
    // the stored file is one whole answer of the server's, byte for byte, or there is none: never
    // the head of one version of the file and the tail of another.
    void brokenTransferResumes_data() {
        QTest::addColumn<QList<qint64>>("breaks");
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<QByteArray>("date"); // of the answers
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("gets");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("ifRange"); // what the second GET names the file by
        const QByteArray strong = "\"v1\"";
        const QByteArray weak = "W/\"v1\"";
        const QByteArray modified = "Tue, 15 Dec 2026 10:00:00 GMT";
        const QByteArray served = "Tue, 15 Dec 2026 10:00:01 GMT";
        const QByteArray none;
        const QList<qint64> once{300'000};
        const QList<qint64> five(5, 100'000);
        const QList<qint64> six(6, 100'000);
        const auto row = [&](const char* name, const QList<qint64>& breaks, const QByteArray& etag,
                             const QByteArray& lastModified, const QByteArray& date,
                             const Fault& fault, Change change, int gets, bool stored,
                             const QByteArray& ifRange) {
            QTest::newRow(name) << breaks << etag << lastModified << date << fault << change << gets
                                << stored << ifRange;
        };
        row("resumed once", once, strong, modified, served, {}, Change::None, 2, true, strong);
        row("resumed five times", five, strong, modified, served, {}, Change::None, 6, true,
            strong);
        row("six breaks", six, strong, modified, served, {}, Change::None, 6, false, strong);
        row("a date a second before the answer's", once, none, modified, served, {}, Change::None,
            2, true, modified);
        // A file replaced within the second it was served keeps its date: the date names two
        // files, and the server would send the new one's tail after the old one's head.
        row("a date of the answer's second", once, none, served, served, {}, Change::SameValidators,
            1, false, none);
        row("a date without the answer's Date", once, none, modified, none, {}, Change::None, 1,
            false, none);
        row("a date that is no HTTP-date", once, none, "15/12/2026 10:00", served, {}, Change::None,
            1, false, none);
        // A weak ETag tells the server's date is no better: no date is used beside it.
        row("a weak ETag beside a date", once, weak, modified, served, {}, Change::SameValidators,
            1, false, none);
        row("file changed between attempts", once, strong, modified, served, {}, Change::NewFile, 2,
            true, strong);
        row("ranges ignored", once, strong, modified, served, Fault{.ignoreRanges = true},
            Change::None, 2, true, strong);
        row("a 200 that names its range", once, strong, modified, served, Fault{.rangeStatus = 200},
            Change::None, 2, false, strong);
        row("a 200 of the same ETag at another length", once, strong, modified, served,
            Fault{.rangeStatus = 200, .noContentRange = true}, Change::None, 2, false, strong);
        row("a range that starts elsewhere", once, strong, modified, served,
            Fault{.contentRangeShift = 10}, Change::None, 2, false, strong);
        row("a range of another total", once, strong, modified, served,
            Fault{.contentRangeTotal = 5}, Change::None, 2, false, strong);
        row("no validator", once, none, none, served, {}, Change::None, 1, false, none);
        row("ranges refused", once, strong, modified, served, Fault{.acceptRangesNone = true},
            Change::None, 1, false, none);
        // Bytes that would end the request's line, or its string, are never sent back.
        row("an ETag holding a carriage return", once, none, none, served,
            Fault{.extraHeaders = {"ETag: \"abc\rX-Injected: yes\""}}, Change::None, 1, false,
            none);
        row("an ETag holding a NUL", once, none, none, served,
            Fault{.extraHeaders = {QByteArray("ETag: \"abc\0def\"", 16)}}, Change::None, 1, false,
            none);
    }

    void brokenTransferResumes() {
        QFETCH(QList<qint64>, breaks);
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        QFETCH(QByteArray, date);
        QFETCH(Fault, fault);
        QFETCH(Change, change);
        QFETCH(int, gets);
        QFETCH(bool, stored);
        QFETCH(QByteArray, ifRange);
        constexpr qint64 size = 1'000'000;
        const QString path = QStringLiteral("setup.exe");
        TestHttpServer server;
        server.setGeneratedFile(path, size);
        server.setValidators(path, etag, lastModified, date);
        fault.method = "GET";
        fault.breakAfterBytes = breaks;
        server.setFault(path, fault);
        const QByteArray changed =
            fileOfKind(path, QByteArray((change == Change::NewFile ? size + 1000 : size) - 2, 'N'));
        if (change != Change::None) {
            server.setRequestHook([&](const QByteArray& method, const QString&, int count) {
                if (method == "GET" && count == 2) {
                    server.setFile(path, changed);
                    if (change == Change::NewFile) {
                        server.setValidators(path, "\"v2\"", {});
                    }
                }
            });
        }
        QTemporaryDir dir;
        const QString target = dir.filePath(path);
        std::vector<double> fractions;
        LogCapture log;
        const auto job =
            makeDownload(*m_network, server, path, target, &fractions,
                         NetworkSettings{.resumePause = std::chrono::milliseconds(10)});

        runTask(job->start());
        const auto completed = outcomeOf(*job);

        QCOMPARE(server.requestCount("GET", path), gets);
        if (gets > 1) {
            const QList<QByteArray> asked = server.requestHeaders("GET", path);
            QVERIFY2(asked.contains("If-Range: " + ifRange), asked.join(", ").constData());
            QVERIFY(std::ranges::any_of(
                asked, [](const QByteArray& line) { return line.startsWith("Range: bytes="); }));
        }
        const QStringList resumptions = log.lines.filter(QStringLiteral("[INFO] Resuming "));
        QCOMPARE(resumptions.size(), gets - 1);
        if (!resumptions.isEmpty()) {
            QCOMPARE(resumptions.first(),
                     QStringLiteral("[INFO] Resuming %1 at %2 of %3 bytes (attempt 1 of 5)")
                         .arg(server.baseUrl().resolved(QUrl(path)).toDisplayString())
                         .arg(breaks.first())
                         .arg(size));
        }
        if (stored) {
            QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
            const QByteArray expected = change == Change::NewFile ? changed : generatedBytes(size);
            QCOMPARE(QCryptographicHash::hash(readFile(target), QCryptographicHash::Sha256).toHex(),
                     QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex());
            QCOMPARE(folderEntries(dir.path()), QStringList{path});
        } else {
            QVERIFY2(completed.failedWith<HttpProtocolError>(),
                     qPrintable(errorText(completed.error)));
            QCOMPARE(folderEntries(dir.path()), QStringList{});
        }
        // Progress goes on from where it was; it goes back only when the file starts over.
        const bool startsOver = stored && (change == Change::NewFile || fault.ignoreRanges);
        QCOMPARE(std::is_sorted(fractions.begin(), fractions.end()), !startsOver);
    }

    // A cancel during the pause before a resumption ends the job at once, without a part file
    // and without asking again.
    void cancelDuringTheResumptionPause() {
        const QString path = QStringLiteral("setup.exe");
        TestHttpServer server;
        server.setGeneratedFile(path, 1'000'000);
        server.setValidators(path, "\"v1\"", {});
        server.setFault(path, Fault{.method = "GET", .breakAfterBytes = {300'000}});
        QTemporaryDir dir;
        const QString target = dir.filePath(path);
        LogCapture log;
        const auto job = makeDownload(*m_network, server, path, target, nullptr,
                                      NetworkSettings{.resumePause = std::chrono::seconds(60)});

        QVERIFY(runTask(job->start()).value);
        QTRY_COMPARE(log.lines.filter(QStringLiteral("[INFO] Resuming ")).size(), 1);
        job->cancel();

        QVERIFY(outcomeOf(*job).failedWith<CancelException>());
        QCOMPARE(folderEntries(dir.path()), QStringList{});
        QTest::qWait(50);
        QCOMPARE(server.requestCount("GET", path), 1);
    }

    void fileSystemFailures() {
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
        QTemporaryDir dir;
        const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("setup.exe")));

        // The folder does not exist: nothing to stream into, nothing created.
        SingleDownload noFolder(*m_network, {}, dir.filePath(QStringLiteral("missing/setup.exe")),
                                url);
        const auto started = runTask(noFolder.start());
        QVERIFY(started.failedWith<FileSystemError>());
        QVERIFY(outcomeOf(noFolder).failedWith<FileSystemError>());
        QVERIFY(!errorIsNetworkError(started.error));
        QCOMPARE(folderEntries(dir.path()), QStringList{});

#ifdef Q_OS_WIN
        QSKIP("the rest needs a per-process limit on file sizes, which Windows does not have");
#else
        // The system refuses the writes, as on a full disk.
        const QString target = dir.filePath(QStringLiteral("setup.exe"));
        QVERIFY(writeFile(target, earlierContent));
        SingleDownload refusedWrites(*m_network, {}, target, url);
        TaskOutcome<void> completed;
        {
            const FileSizeLimit limit(256 * 1024);
            QVERIFY(runTask(refusedWrites.start()).value);
            completed = outcomeOf(refusedWrites);
        }
        QVERIFY2(completed.failedWith<FileSystemError>(), qPrintable(errorText(completed.error)));
        // The system's own reason, not a generic one.
        QVERIFY2(errorText(completed.error).endsWith(QStringLiteral(": File too large")),
                 qPrintable(errorText(completed.error)));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("setup.exe")});
        QCOMPARE(readFile(target), earlierContent);
#endif
    }

    // The deadline of text answers does not apply to setups: a slow but steady one arrives.
    void slowSteadySetupIsNotCut() {
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("setup.exe"), 40);
        server.setFault(QStringLiteral("setup.exe"), Fault{.method = "GET", .trickleMs = 20});
        QTemporaryDir dir;
        const NetworkSettings settings{.inactivityTimeout = std::chrono::milliseconds(300),
                                       .textDeadline = std::chrono::milliseconds(100)};
        const auto job = makeDownload(*m_network, server, QStringLiteral("setup.exe"),
                                      dir.filePath(QStringLiteral("setup.exe")), nullptr, settings);
        QVERIFY(runTask(job->start()).value);
        const auto completed = outcomeOf(*job);
        QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("setup.exe"))), generatedBytes(40));
    }

    // The temporary file's name does not grow with the setup's: a name at the system's limit (255
    // bytes) is stored, one past it fails with the system's reason and leaves nothing behind.
    void namesNearTheSystemsLimit() {
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("setup.exe"), 100'000);
        const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("setup.exe")));
        for (const int length : {244, 255, 256}) {
            QTemporaryDir dir;
            const QString name = QString(length - 4, u'n') + QStringLiteral(".exe");
            SingleDownload job(*m_network, {}, dir.filePath(name), url);
            QVERIFY(runTask(job.start()).value);
            const auto completed = outcomeOf(job);
            if (length <= 255) {
                QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
                QCOMPARE(folderEntries(dir.path()), QStringList{name});
            } else {
                QVERIFY(completed.failedWith<FileSystemError>());
                // The system's reason follows the name; Windows words it differently from one
                // version (or Wine) to another.
                const QString text = errorText(completed.error);
                QVERIFY2(text.contains(QStringLiteral(": ")), qPrintable(text));
                const QString reason = text.section(QStringLiteral(": "), -1);
                QVERIFY2(!reason.isEmpty(), qPrintable(text));
#ifndef Q_OS_WIN
                QCOMPARE(reason, QStringLiteral("File name too long"));
#endif
                QCOMPARE(folderEntries(dir.path()), QStringList{});
            }
        }
    }

    // An abort while the body streams: from the progress callback, as a cancel button pressed
    // during a report would, and while the server has stopped sending.
    void abortDuringBody() {
        struct Case {
            const char* name;
            bool fromProgress;
        };
        for (const Case& c :
             {Case{"from the progress callback", true}, Case{"while the server stalls", false}}) {
            TestHttpServer server;
            server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
            if (!c.fromProgress) {
                server.setFault(QStringLiteral("setup.exe"),
                                Fault{.method = "GET", .stallAfterBytes = 100'000});
            }
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("setup.exe"));
            QVERIFY(writeFile(target, earlierContent));

            SingleDownload* running = nullptr;
            std::optional<QCoro::Task<void>> abortInCallback;
            SingleDownload job(
                *m_network,
                [&](double) {
                    if (c.fromProgress && !abortInCallback) {
                        abortInCallback.emplace(running->abort());
                    }
                },
                target, server.baseUrl().resolved(QUrl(QStringLiteral("setup.exe"))));
            running = &job;

            QVERIFY(runTask(job.start()).value);
            if (c.fromProgress) {
                QTRY_VERIFY(abortInCallback.has_value());
                const auto aborted = runTask(std::move(*abortInCallback));
                QVERIFY2(aborted.value, qPrintable(errorText(aborted.error)));
            } else {
                QTRY_VERIFY(job.receivedLength() == 100'000);
                QVERIFY(runTask(job.abort()).value);
            }

            const auto completed = outcomeOf(job);
            QVERIFY2(completed.failedWith<CancelException>(), c.name);
            QCOMPARE(errorText(completed.error), QStringLiteral("Download has been aborted"));
            QVERIFY(!errorIsNetworkError(completed.error));
            QVERIFY2(job.receivedLength() < fileSize, c.name);
            QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("setup.exe")});
            QCOMPARE(readFile(target), earlierContent);

            // A second abort finds the job ended and changes nothing.
            QVERIFY(runTask(job.abort()).value);
            QVERIFY(outcomeOf(job).failedWith<CancelException>());
        }
    }

    void abortBeforeTheResponseIsRefused() {
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
        server.setFault(QStringLiteral("setup.exe"), Fault{.method = "GET", .delayMs = 300});
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("setup.exe"));
        const auto job = makeDownload(*m_network, server, QStringLiteral("setup.exe"), target);

        const auto beforeStart = runTask(job->abort());
        QVERIFY(beforeStart.failedWith<LogicException>());
        QCOMPARE(errorText(beforeStart.error),
                 QStringLiteral("Cannot abort download since it has not been started."));

        QCoro::Task<void> start = job->start();
        QTRY_COMPARE(server.requestCount("GET", QStringLiteral("setup.exe")), 1);
        QVERIFY(!job->hasResponse());
        QVERIFY(runTask(job->abort()).failedWith<LogicException>());

        // The refused abort left the job as it was.
        QVERIFY(runTask(std::move(start)).value);
        const auto completed = outcomeOf(*job);
        QVERIFY2(completed.value, qPrintable(errorText(completed.error)));
        QCOMPARE(readFile(target), generatedBytes(fileSize));
    }

    void abortAfterCompletionKeepsTheFile() {
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("setup.exe"), fileSize);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("setup.exe"));
        QVERIFY(writeFile(target, earlierContent));
        const auto job = makeDownload(*m_network, server, QStringLiteral("setup.exe"), target);

        QVERIFY(runTask(job->start()).value);
        QVERIFY(outcomeOf(*job).value);
        QCOMPARE(readFile(target), generatedBytes(fileSize));

        QVERIFY(runTask(job->abort()).value);
        QVERIFY(outcomeOf(*job).value);
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("setup.exe")});
        QCOMPARE(readFile(target), generatedBytes(fileSize));
    }

    void startsOnce() {
        TestHttpServer server;
        server.setFile(QStringLiteral("setup.exe"), fileOfKind(QStringLiteral("setup.exe"), "a"));
        QTemporaryDir dir;
        const auto job = makeDownload(*m_network, server, QStringLiteral("setup.exe"),
                                      dir.filePath(QStringLiteral("setup.exe")));
        QVERIFY(runTask(job->start()).value);
        QVERIFY(runTask(job->start()).failedWith<LogicException>());
        QVERIFY(outcomeOf(*job).value);
        QCOMPARE(server.requestCount("GET", QStringLiteral("setup.exe")), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleDownload)
#include "test_single_download.moc"
