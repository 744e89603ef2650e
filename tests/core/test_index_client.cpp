#include "net/errors.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "net/network_error.h"
#include "task_outcome.h"
#include "test_http_server.h"
#include "under_wine.h"
#include "unreachable_link.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace torvane;
using Fault = TestHttpServer::Fault;

namespace {

enum class Kind { Socket, HttpProtocol, Redirect, Tls, Status, Format };

// The error inside the index client's error, by kind.
bool innerIs(const std::exception_ptr& error, Kind kind) {
    try {
        std::rethrow_exception(error);
    } catch (const IndexClientError& e) {
        try {
            std::rethrow_exception(e.inner());
        } catch (const RedirectError&) {
            return kind == Kind::Redirect;
        } catch (const HttpProtocolError&) {
            return kind == Kind::HttpProtocol;
        } catch (const SocketError&) {
            return kind == Kind::Socket;
        } catch (const TlsError&) {
            return kind == Kind::Tls;
        } catch (const HttpStatusError&) {
            return kind == Kind::Status;
        } catch (const FormatError&) {
            return kind == Kind::Format;
        } catch (...) {
            return false;
        }
    } catch (...) {
        return false;
    }
}

// Answers every connection with bytes that are no TLS handshake.
class NotTlsServer : public QTcpServer {
public:
    NotTlsServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->write(QByteArray(64, 'x'));
                socket->disconnectFromHost();
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
};

// The text of the file at `url`, read as a file that is no page.
QCoro::Task<QString> fileText(IndexClient& client, QUrl url) {
    const LaterDeleted<HttpReply> reply = client.send(url);
    QCoro::Task<void> finishing = reply->waitForFinished();
    co_await finishing;
    co_return IndexClient::fileTextOf(*reply);
}

} // namespace

class TestIndexClient : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_manager = std::make_unique<HttpClient>();

private Q_SLOTS:
    // A declared charset is honoured; without one, UTF-8 when the body is valid UTF-8, else
    // Windows-1252 (a spreadsheet's CSV export, a Latin-1 file name on a listing).
    void readsTextInItsCharset_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8, declared")
            << QByteArray("Logiciel;\xc3\x89"
                          "ducation")
            << QByteArray("text/csv; charset=utf-8") << QStringLiteral("Logiciel;\u00c9ducation");
        QTest::newRow("UTF-8, not declared")
            << QByteArray("Logiciel;\xc3\x89"
                          "ducation \xe2\x82\xac")
            << QByteArray("text/csv") << QStringLiteral("Logiciel;\u00c9ducation \u20ac");
        QTest::newRow("Latin-1, declared") << QByteArray("<a href=\"Caf\xe9"
                                                         ".exe\">")
                                           << QByteArray("text/html; charset=ISO-8859-1")
                                           << QStringLiteral("<a href=\"Caf\u00e9.exe\">");
        QTest::newRow("Windows-1252, not declared")
            << QByteArray("Logiciel;\xc9"
                          "ducation \x80 \x9c\x81")
            << QByteArray("text/csv")
            << QStringLiteral("Logiciel;\u00c9ducation \u20ac \u0153\u0081");
        QTest::newRow("Windows-1252, no content type")
            << QByteArray("<a href=\"Caf\xe9"
                          ".exe\">")
            << QByteArray() << QStringLiteral("<a href=\"Caf\u00e9.exe\">");
        QTest::newRow("unknown charset, a sequence cut at the end")
            << QByteArray("caf\xe9") << QByteArray("text/html; charset=x-none")
            << QStringLiteral("caf\u00e9");
    }

    void readsTextInItsCharset() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        TestHttpServer server;
        server.setFile(QStringLiteral("page"), body, contentType);
        IndexClient client(*m_manager);
        const auto outcome =
            runTask(client.getText(server.baseUrl().resolved(QUrl(QStringLiteral("page")))));
        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QCOMPARE(*outcome.value, text);
    }

    void failureKinds() {
        TestHttpServer server;
        NotTlsServer notTls;
        server.setPage(QStringLiteral("page/"), QStringLiteral("ok"));

        server.setFault(QStringLiteral("missing/"), Fault{});
        server.setFault(QStringLiteral("reset/"), Fault{.resetConnection = true});
        server.setFile(QStringLiteral("stall/"), QByteArray(100, 'a'), "text/html");
        server.setFault(QStringLiteral("stall/"), Fault{.stallAfterBytes = 0});
        server.setFault(QStringLiteral("loop/"), Fault{.redirectTo = QStringLiteral("loop/")});
        server.setFile(QStringLiteral("cut/"), QByteArray(10000, 'a'), "text/html");
        server.setFault(QStringLiteral("cut/"), Fault{.dropAfterBytes = 100});
        server.setFile(QStringLiteral("big/"), QByteArray(5000, 'a'), "text/html");
        server.setFault(QStringLiteral("error/"), Fault{.status = 500});
        for (const int status : {300, 304, 399}) {
            server.setFile(QStringLiteral("%1/").arg(status), QByteArray(100, 'a'), "text/html");
            server.setFault(QStringLiteral("%1/").arg(status),
                            Fault{.status = status, .statusBody = QByteArray(100, 'b')});
        }
        server.setFile(QStringLiteral("lengths/"), QByteArray(100, 'a'), "text/html");
        server.setFault(QStringLiteral("lengths/"), Fault{.extraHeaders = {"Content-Length: 10"}});
        // Steady, but never whole in time.
        server.setFile(QStringLiteral("trickle/"), QByteArray(200, 'a'), "text/html");
        server.setFault(QStringLiteral("trickle/"), Fault{.trickleMs = 20});

        struct Case {
            const char* name;
            QUrl url;
            Kind kind;
            bool networkError;
        };
        const auto at = [&](const char* path) {
            return server.baseUrl().resolved(QUrl(QString::fromLatin1(path)));
        };
        const std::vector<Case> cases{
            {"404", at("missing/"), Kind::Status, false},
            {"500", at("error/"), Kind::Status, false},
            {"refused", QUrl(unreachableLink()), Kind::Socket, true},
            {"unknown host", QUrl(QStringLiteral("http://no-such-host.invalid/")), Kind::Socket,
             true},
            {"reset", at("reset/"), Kind::Socket, true},
            {"timeout", at("stall/"), Kind::Socket, true},
            {"past the deadline", at("trickle/"), Kind::Socket, true},
            {"response cut short", at("cut/"), Kind::HttpProtocol, true},
            {"too many redirects", at("loop/"), Kind::Redirect, true},
            {"tls", QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(notTls.serverPort())),
             Kind::Tls, false},
            {"too large", at("big/"), Kind::Format, false},
            {"300 with a body", at("300/"), Kind::Status, false},
            {"304 with a body", at("304/"), Kind::Status, false},
            {"399 with a body", at("399/"), Kind::Status, false},
            {"two lengths", at("lengths/"), Kind::HttpProtocol, true},
        };

        NetworkSettings settings;
        settings.inactivityTimeout = std::chrono::milliseconds(300);
        settings.maxTextBytes = 4096;
        settings.textDeadline = std::chrono::milliseconds(2500);
        IndexClient client(*m_manager, settings);
        for (const Case& c : cases) {
            // Wine's Schannel waits for a handshake that a server answering in plain text never
            // sends, until the inactivity timeout: a socket error there, a TLS error on Windows.
            if (c.kind == Kind::Tls && underWine()) {
                continue;
            }
            const auto outcome = runTask(client.getText(c.url));
            QVERIFY2(!outcome.value, c.name);
            QVERIFY2(innerIs(outcome.error, c.kind),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name),
                                                             errorText(outcome.error))));
            QVERIFY2(errorIsNetworkError(outcome.error) == c.networkError, c.name);
            QVERIFY2(!errorText(outcome.error).isEmpty(), c.name);
            // Torvane words every failure in French too; only what the system's sockets say of a
            // connection they could not make or keep comes as they give it.
            const bool systemWords =
                QByteArrayView(c.name) == "refused" || QByteArrayView(c.name) == "unknown host" ||
                QByteArrayView(c.name) == "reset" || (c.kind == Kind::Tls && underWine());
            QVERIFY2(systemWords || errorText(outcome.error, Language::French) !=
                                        errorText(outcome.error, Language::English),
                     qPrintable(QStringLiteral("%1: %2").arg(
                         QString::fromLatin1(c.name), errorText(outcome.error, Language::French))));
        }
        QVERIFY(runTask(client.getText(at("page/"))).value);
        QVERIFY(errorText(runTask(client.getText(at("trickle/"))).error)
                    .endsWith(QStringLiteral("did not arrive within 2.5 s")));
    }

    // A redirect leads to its Location byte for byte: a byte a URL cannot hold as it is goes as
    // its own escape, and a user name and password in it never become credentials.
    void redirectTargetsAreTakenAsWritten_data() {
        QTest::addColumn<QByteArray>("location"); // %1: the server's host and port
        QTest::addColumn<QByteArray>("target");   // what the redirected request asks for
        QTest::newRow("credentials")
            << QByteArray("http://user:secret@%1/page/") << QByteArray("/page/");
        QTest::newRow("credentials, scheme-relative")
            << QByteArray("//user:secret@%1/page/") << QByteArray("/page/");
        QTest::newRow("a user name alone")
            << QByteArray("http://user@%1/page/") << QByteArray("/page/");
        QTest::newRow("a raw Latin-1 byte") << QByteArray("/caf\xe9/") << QByteArray("/caf%E9/");
        QTest::newRow("raw UTF-8") << QByteArray("/caf\xc3\xa9/") << QByteArray("/caf%C3%A9/");
        QTest::newRow("escapes") << QByteArray("/caf%E9/%2B%20/") << QByteArray("/caf%E9/%2B%20/");
        QTest::newRow("a blank") << QByteArray("/a b/") << QByteArray("/a%20b/");
        QTest::newRow("relative, raw byte") << QByteArray("sub\xff/") << QByteArray("/old/sub%FF/");
    }

    void redirectTargetsAreTakenAsWritten() {
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, target);
        TestHttpServer server;
        server.setPageGenerator([](const QString&) { return QStringLiteral("a page"); });
        const QByteArray authority = server.baseUrl().authority().toLatin1();
        server.setFault(QStringLiteral("old/"),
                        Fault{.location = QByteArray(location).replace("%1", authority)});
        IndexClient client(*m_manager);

        const auto outcome = runTask(client.getText(server.baseUrl().resolved(QUrl("old/"))));

        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QCOMPARE(server.requestTargets(), (QList<QByteArray>{"/old/", target}));
        const QString path = server.requestLog().last().section(u' ', 1);
        for (const QByteArray& field : server.requestHeaders("GET", path)) {
            QVERIFY2(!field.startsWith("Authorization"), field.constData());
        }
    }

    // Interim answers before the page are skipped; the page is read whole, in any framing.
    void interimAnswersAreSkipped() {
        const QByteArray page = "<a href=\"Setup_Foo_1.0.exe\">Setup_Foo_1.0.exe</a>";
        for (const bool chunked : {false, true}) {
            TestHttpServer server;
            server.setFile(QStringLiteral("page/"), page, "text/html");
            server.setFault(QStringLiteral("page/"),
                            Fault{.chunked = chunked, .interimStatuses = {100, 102, 103}});
            IndexClient client(*m_manager);
            const auto outcome =
                runTask(client.getText(server.baseUrl().resolved(QUrl(QStringLiteral("page/")))));
            QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
            QCOMPARE(*outcome.value, QString::fromLatin1(page));
        }
    }

    // A listing page or packs file whose chunks end before the last one is never read as whole,
    // wherever the cut falls (20 runs a place: the verdict rests on the framing, not on timing).
    void cutChunkedTextFails() {
        const QByteArray text(2'500, 'a');
        constexpr qint64 whole = 2 * 1'007 + 507 + 5;
        for (const qint64 cut : {qint64(2), qint64(5), qint64(500), qint64(1'005), qint64(1'007),
                                 whole - 5, whole - 3, whole - 1}) {
            for (int run = 0; run < 20; ++run) {
                TestHttpServer server;
                server.setFile(QStringLiteral("packs.csv"), text, "text/csv");
                server.setFault(QStringLiteral("packs.csv"),
                                Fault{.chunked = true, .cutChunkedAt = cut, .chunkBytes = 1'000});
                IndexClient client(*m_manager);
                const auto outcome = runTask(
                    client.getText(server.baseUrl().resolved(QUrl(QStringLiteral("packs.csv")))));
                QVERIFY2(innerIs(outcome.error, Kind::HttpProtocol),
                         qPrintable(QStringLiteral("cut at %1, run %2: %3")
                                        .arg(cut)
                                        .arg(run)
                                        .arg(outcome.value ? QStringLiteral("read")
                                                           : errorText(outcome.error))));
            }
        }
    }

    void connectivityClassification() {
        const auto wrapped = [](auto inner) {
            return std::make_exception_ptr(IndexClientError(std::make_exception_ptr(inner)));
        };
        const auto bare = [](auto error) {
            return std::make_exception_ptr(error);
        };
        QVERIFY(errorIsNetworkError(bare(SocketError(QStringLiteral("refused")))));
        QVERIFY(errorIsNetworkError(bare(HttpProtocolError(QStringLiteral("cut")))));
        QVERIFY(errorIsNetworkError(bare(RedirectError(QStringLiteral("loop")))));
        QVERIFY(errorIsNetworkError(wrapped(SocketError(QStringLiteral("refused")))));
        QVERIFY(!errorIsNetworkError(wrapped(HttpStatusError(404, QStringLiteral("404")))));
        QVERIFY(!errorIsNetworkError(wrapped(TlsError(QStringLiteral("handshake")))));
        QVERIFY(!errorIsNetworkError(bare(TlsError(QStringLiteral("handshake")))));
        QVERIFY(!errorIsNetworkError(bare(FileSystemError(QStringLiteral("disk full")))));
        QVERIFY(!errorIsNetworkError(bare(std::runtime_error("text"))));
        QCOMPARE(errorText(wrapped(SocketError(QStringLiteral("refused")))),
                 QStringLiteral("refused"));
    }

    // Binary data is no text, with or without a charset; a body invalid in its declared charset
    // neither.
    void bodyThatIsNotText() {
        TestHttpServer server;
        server.setFile(QStringLiteral("invalid/"), QByteArray("caf\xe9 \xff\xfe"),
                       "text/html; charset=utf-8");
        server.setFile(QStringLiteral("binary/"), QByteArray("MZ\0\0\x01\x02", 6));
        server.setFile(QStringLiteral("binary, declared/"), QByteArray("MZ\0\0\x01\x02", 6),
                       "text/plain; charset=utf-8");
        IndexClient client(*m_manager);
        for (const char* path : {"invalid/", "binary/", "binary, declared/"}) {
            const auto outcome =
                runTask(client.getText(server.baseUrl().resolved(QUrl(QString::fromLatin1(path)))));
            QVERIFY2(outcome.failedWith<FormatError>(), path);
            QVERIFY(!errorIsNetworkError(outcome.error));
        }
    }

    // A file that is no page (the packs file) served as a web page, as a proxy's or a network's
    // login page answered with 200 in place of every address, fails with that reason; served
    // as anything else, it is read.
    void fileServedAsAPage_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("refused");
        QTest::newRow("text/html") << QByteArray("text/html") << true;
        QTest::newRow("text/html with a charset") << QByteArray("Text/HTML; charset=utf-8") << true;
        QTest::newRow("XHTML") << QByteArray("application/xhtml+xml") << true;
        QTest::newRow("text/csv") << QByteArray("text/csv") << false;
        QTest::newRow("text/plain") << QByteArray("text/plain; charset=utf-8") << false;
        QTest::newRow("octet-stream") << QByteArray("application/octet-stream") << false;
        QTest::newRow("no content type") << QByteArray() << false;
    }

    void fileServedAsAPage() {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, refused);
        TestHttpServer server;
        server.setFile(QStringLiteral("Resources/packs.csv"), "Software;Base\nFoo;x\n",
                       contentType);
        IndexClient client(*m_manager);
        const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("Resources/packs.csv")));

        const auto outcome = runTask(fileText(client, url));

        if (!refused) {
            QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
            QCOMPARE(*outcome.value, QStringLiteral("Software;Base\nFoo;x\n"));
            return;
        }
        QVERIFY(outcome.failedWith<FormatError>());
        QCOMPARE(errorText(outcome.error, Language::English),
                 QStringLiteral("%1 came as a web page in place of the file: a proxy's or a "
                                "network's login page, most often")
                     .arg(url.toDisplayString()));
        QCOMPARE(errorText(outcome.error, Language::French),
                 QStringLiteral("%1 est arrivé sous forme de page web à la place du fichier : la "
                                "page de connexion d'un proxy ou d'un réseau, le plus souvent")
                     .arg(url.toDisplayString()));
    }

    // A page the server compresses although it was asked not to is refused with that reason,
    // as a setup is.
    void compressedPage() {
        TestHttpServer server;
        server.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        server.setFault(QStringLiteral("page/"),
                        TestHttpServer::Fault{.extraHeaders = {"Content-Encoding: gzip"}});
        IndexClient client(*m_manager);
        const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("page/")));

        const auto outcome = runTask(client.getText(url));

        QVERIFY(outcome.failedWith<FormatError>());
        QCOMPARE(errorText(outcome.error, Language::English),
                 QStringLiteral("The server compressed the file (gzip) although it was asked not "
                                "to (%1)")
                     .arg(url.toDisplayString()));
        QVERIFY(!errorIsNetworkError(outcome.error));
    }
};

QTEST_GUILESS_MAIN(TestIndexClient)
#include "test_index_client.moc"
