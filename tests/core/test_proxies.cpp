#include "net/errors.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "net/network_error.h"
#include "net/proxy_environment.h"
#include "socks5_test_proxy.h"
#include "task_outcome.h"
#include "test_certificates.h"
#include "test_http_server.h"
#include "under_wine.h"
#include "unreachable_link.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

using namespace torvane;
using Fault = TestHttpServer::Fault;

Q_DECLARE_METATYPE(TestHttpServer::Fault)

namespace {

const QUrl page(QStringLiteral("http://index.torvane.invalid/page/"));

// Wine's Schannel cannot load the tests' certificate chain to serve it: a row that needs the
// server's side of TLS through the tunnel runs where the server can speak it.
const char* const noTlsServerUnderWine = "Wine's Schannel cannot serve the tests' certificate";

// An http proxy on 127.0.0.1 at `port`; a TestHttpServer answers a proxy's requests itself.
QNetworkProxy proxyAt(quint16 port, const QString& user = {}, const QString& password = {}) {
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port, user,
                         password);
}

QByteArray basic(const QString& user, const QString& password) {
    return "Basic " + (user + u':' + password).toUtf8().toBase64();
}

// The value of the first field of that name in `fields` ("Name: value" lines); null if none.
QByteArray field(const QList<QByteArray>& fields, const QByteArray& name) {
    for (const QByteArray& line : fields) {
        if (line.startsWith(name + ':')) {
            return line.sliced(name.size() + 1).trimmed();
        }
    }
    return {};
}

// The error's text in English and French, for the checks that hold in both.
QString bothTexts(const std::exception_ptr& error) {
    return errorText(error, Language::English) + u'\n' + errorText(error, Language::French);
}

// What the system answers for every server, as its settings stand, and how often it was asked.
struct SystemAnswer {
    QList<ProxyWay> proxies;
    int asked = 0;

    ProxyQuery query() {
        return [this](const QUrl&) {
            ++asked;
            return proxies;
        };
    }
};

// Sets one proxy variable for the lifetime of the object, every other one unset.
class ProxyVariable {
public:
    ProxyVariable(const char* name, const QString& value) {
        for (const char* other : names) {
            qunsetenv(other);
        }
        qputenv(name, value.toUtf8());
    }
    ~ProxyVariable() {
        for (const char* name : names) {
            qunsetenv(name);
        }
    }
    ProxyVariable(const ProxyVariable&) = delete;
    ProxyVariable& operator=(const ProxyVariable&) = delete;

private:
    static constexpr std::array names{"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                      "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
};

// The ways the environment names, as they are read outside Windows, here on every system.
QList<ProxyWay> environmentWays(const QUrl& url) {
    return {environmentProxyFor(url).value_or(ProxyWay())};
}

// Whether the index client's error wraps an error of type E.
template <typename E>
bool innerIs(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IndexClientError& e) {
        return TaskOutcome<bool>{{}, e.inner()}.failedWith<E>();
    } catch (...) {
        return false;
    }
}

// A plain http proxy as it answers the bytes of a TLS handshake: with a 400, then closing.
class PlainProxy : public QTcpServer {
public:
    PlainProxy() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
};

} // namespace

class TestProxies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { trustTestAuthority(); }

    // The proxy's credentials go with the first request to it, the CONNECT of an https
    // request among them, never to the server behind it, and never into an error.
    void credentialsWithTheFirstRequest_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("required"); // user:password the proxy wants; empty: none
        QTest::addColumn<QString>("given");    // user:password the system names
        QTest::addColumn<QString>("failure");  // %1: the proxy's host and port; empty: read
        const QString asks = QStringLiteral("The proxy %1 asks for credentials");
        const QString refuses = QStringLiteral("The proxy %1 refuses the credentials given");
        for (const char* scheme : {"http", "https"}) {
            const auto row = [scheme](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", scheme, name) << QString::fromLatin1(scheme);
            };
            row("credentials wanted") << "jean:s3cret"
                                      << "jean:s3cret" << QString();
            row("credentials with a colon and accents") << "jérôme:p@ss:wörd"
                                                        << "jérôme:p@ss:wörd" << QString();
            row("credentials no one wants") << ""
                                            << "jean:s3cret" << QString();
            row("no credentials") << "jean:s3cret"
                                  << "" << asks;
            row("wrong credentials") << "jean:s3cret"
                                     << "jean:guess" << refuses;
        }
    }

    void credentialsWithTheFirstRequest() {
        QFETCH(QString, scheme);
        QFETCH(QString, required);
        QFETCH(QString, given);
        QFETCH(QString, failure);
        if (scheme == u"https" && failure.isEmpty() && underWine()) {
            QSKIP(noTlsServerUnderWine);
        }
        TestHttpServer server(scheme == u"https" ? TestHttpServer::Scheme::Https
                                                 : TestHttpServer::Scheme::Http);
        TestHttpServer proxy;
        for (TestHttpServer* peer : {&server, &proxy}) {
            peer->setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        }
        if (!required.isEmpty()) {
            proxy.requireProxyCredentials(required.section(u':', 0, 0), required.section(u':', 1));
        }
        const QString user = given.section(u':', 0, 0);
        const QString password = given.section(u':', 1);
        SystemAnswer system{{proxyAt(proxy.port(), user, password)}};
        HttpClient http(SystemProxies(system.query()));
        IndexClient client(http);
        const QUrl url =
            scheme == u"https"
                ? QUrl(QStringLiteral("https://index.torvane.invalid:%1/page/").arg(server.port()))
                : page;

        const auto outcome = runTask(client.getText(url));

        const QString proxyName = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
        if (failure.isEmpty()) {
            QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        } else {
            QCOMPARE(errorText(outcome.error),
                     failure.arg(proxyName) + QStringLiteral(" (%1)").arg(url.toDisplayString()));
            QVERIFY(password.isEmpty() || !bothTexts(outcome.error).contains(password));
        }
        const QByteArray method = scheme == u"https" ? "CONNECT" : "GET";
        const QString asked = scheme == u"https" ? url.authority() : QStringLiteral("page/");
        QCOMPARE(proxy.totalRequests(), 1);
        QCOMPARE(proxy.requestCount(method, asked), 1);
        QCOMPARE(field(proxy.requestHeaders(method, asked), "Proxy-Authorization"),
                 given.isEmpty() ? QByteArray() : basic(user, password));
        for (const QString& path : server.requestLog()) {
            const QString requested = path.section(u' ', 1);
            QVERIFY(field(server.requestHeaders("GET", requested), "Proxy-Authorization").isNull());
        }
    }

    // A proxy that asks for credentials only in ways Torvane does not speak (NTLM, Negotiate) says
    // so, whatever credentials were given, rather than that they are wrong; one that takes Basic
    // among others is asked with Basic.
    void authenticationTorvaneDoesNotSpeak_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QList<QByteArray>>("challenges"); // Proxy-Authenticate fields
        QTest::addColumn<QString>("given");                // user:password; empty: none
        QTest::addColumn<QString>("failure");              // %1: the proxy's host and port
        const QString other = QStringLiteral(
            "The proxy %1 asks for credentials by %2, which Torvane does not speak (it speaks "
            "Basic)");
        for (const char* scheme : {"http", "https"}) {
            const auto row = [scheme](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", scheme, name) << QString::fromLatin1(scheme);
            };
            row("NTLM, credentials given")
                << QList<QByteArray>{"Proxy-Authenticate: NTLM"} << "CORP\\jean:s3cret"
                << other.arg(QStringLiteral("%1"), QStringLiteral("NTLM"));
            row("Negotiate and NTLM, none given")
                << QList<QByteArray>{"Proxy-Authenticate: Negotiate", "Proxy-Authenticate: NTLM"}
                << "" << other.arg(QStringLiteral("%1"), QStringLiteral("Negotiate, NTLM"));
            row("Basic among others, credentials given")
                << QList<QByteArray>{"Proxy-Authenticate: Negotiate, basic realm=\"corp\""}
                << "jean:s3cret" << QStringLiteral("The proxy %1 refuses the credentials given");
            row("no challenge, none given")
                << QList<QByteArray>{} << "" << QStringLiteral("The proxy %1 asks for credentials");
        }
    }

    void authenticationTorvaneDoesNotSpeak() {
        QFETCH(QString, scheme);
        QFETCH(QList<QByteArray>, challenges);
        QFETCH(QString, given);
        QFETCH(QString, failure);
        TestHttpServer proxy;
        const quint16 serverPort = 8443;
        const QUrl url =
            scheme == u"https"
                ? QUrl(QStringLiteral("https://index.torvane.invalid:%1/page/").arg(serverPort))
                : page;
        proxy.setFault(scheme == u"https" ? url.authority() : QStringLiteral("page/"),
                       Fault{.status = 407, .extraHeaders = challenges});
        const QString password = given.section(u':', 1);
        SystemAnswer system{{proxyAt(proxy.port(), given.section(u':', 0, 0), password)}};
        HttpClient http(SystemProxies(system.query()));
        IndexClient client(http);

        const auto outcome = runTask(client.getText(url));

        QVERIFY(!outcome.value);
        QCOMPARE(errorText(outcome.error),
                 failure.arg(QStringLiteral("127.0.0.1:%1").arg(proxy.port())) +
                     QStringLiteral(" (%1)").arg(url.toDisplayString()));
        QVERIFY(password.isEmpty() || !bothTexts(outcome.error).contains(password));
        QCOMPARE(proxy.totalRequests(), 1);
    }

    // Through the tunnel, TLS checks the server's certificate against the server's name, not
    // the proxy's; a proxy that will not open the tunnel is named with what it answered.
    void tunnelThroughTheProxy_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<Fault>("fault"); // of the proxy's CONNECT
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("failure"); // %1: the proxy's host and port; empty: read
        QTest::newRow("a certificate for the server")
            << "index.torvane.invalid" << Fault{} << false << QString();
        QTest::newRow("a certificate for another server")
            << "other.torvane.invalid" << Fault{} << false << "TLS";
        QTest::newRow("the tunnel refused") << "index.torvane.invalid" << Fault{.status = 403}
                                            << false << "The proxy %1 answered 403 Forbidden";
        QTest::newRow("the server down") << "index.torvane.invalid" << Fault{} << true
                                         << "The proxy %1 answered 503 Service Unavailable";
        QTest::newRow("a login page in place of the tunnel")
            << "index.torvane.invalid"
            << Fault{.status = 200, .statusBody = "<html><form>Login</form></html>"} << false
            << "The proxy %1 answered with a page of its own in place of the way to the server: "
               "a login page, most often";
        QTest::newRow("a proxy that drops the request")
            << "index.torvane.invalid" << Fault{.resetConnection = true} << false
            << "The proxy %1 broke off the connection";
        QTest::newRow("a proxy slow to answer, then gone")
            << "index.torvane.invalid" << Fault{.delayMs = 300, .resetConnection = true} << false
            << "The proxy %1 broke off the connection";
    }

    void tunnelThroughTheProxy() {
        QFETCH(QString, host);
        QFETCH(Fault, fault);
        QFETCH(bool, serverDown);
        QFETCH(QString, failure);
        if ((failure.isEmpty() || failure == u"TLS") && underWine()) {
            QSKIP(noTlsServerUnderWine);
        }
        auto server = std::make_unique<TestHttpServer>(TestHttpServer::Scheme::Https);
        server->setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        const quint16 port = server->port();
        if (serverDown) {
            server.reset();
        }
        TestHttpServer proxy;
        proxy.setFault(QStringLiteral("%1:%2").arg(host).arg(port), fault);
        SystemAnswer system{{proxyAt(proxy.port())}};
        HttpClient http(SystemProxies(system.query()));
        IndexClient client(http);
        const QUrl url(QStringLiteral("https://%1:%2/page/").arg(host).arg(port));

        const auto outcome = runTask(client.getText(url));

        if (failure.isEmpty()) {
            QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
            QCOMPARE(*outcome.value, QStringLiteral("a page"));
        } else if (failure == u"TLS") {
            QVERIFY2(innerIs<TlsError>(outcome.error), qPrintable(errorText(outcome.error)));
        } else {
            QCOMPARE(errorText(outcome.error),
                     failure.arg(QStringLiteral("127.0.0.1:%1").arg(proxy.port())) +
                         QStringLiteral(" (%1)").arg(url.toDisplayString()));
        }
        QCOMPARE(proxy.requestCount("CONNECT", url.authority()), 1);
    }

    // A SOCKS 5 proxy that takes no credentials is reached through the variable that gives some,
    // as curl reaches it: still through the proxy, never directly.
    void socksProxyThatTakesNoCredentials() {
        TestHttpServer server;
        server.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        Socks5TestProxy proxy;
        const ProxyVariable variable(
            "all_proxy", QStringLiteral("socks5://jean:s3cret@127.0.0.1:%1").arg(proxy.port()));
        HttpClient http{SystemProxies(environmentWays)};
        IndexClient client(http);
        const QUrl url(QStringLiteral("http://index.torvane.invalid:%1/page/").arg(server.port()));

        const auto outcome = runTask(client.getText(url));

        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QCOMPARE(*outcome.value, QStringLiteral("a page"));
        QCOMPARE(proxy.requested(), QStringList{url.authority()});
        QCOMPARE(server.totalRequests(), 1);
    }

    // A SOCKS 5 proxy that refuses the server (its rules, or a failure on its side) is named
    // with what it answered, never the server blamed nor the PC's connection.
    void socksProxyRefusesTheServer_data() {
        QTest::addColumn<int>("reply");
        QTest::newRow("not allowed by its rules") << 2;
        QTest::newRow("a general failure") << 1;
        QTest::newRow("network unreachable") << 3;
        QTest::newRow("TTL expired") << 6;
    }

    void socksProxyRefusesTheServer() {
        QFETCH(int, reply);
        TestHttpServer server;
        server.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        Socks5TestProxy proxy;
        proxy.refusePort(server.port(), static_cast<char>(reply));
        const ProxyVariable variable("all_proxy",
                                     QStringLiteral("socks5://127.0.0.1:%1").arg(proxy.port()));
        HttpClient http{SystemProxies(environmentWays)};
        IndexClient client(http);

        const auto outcome = runTask(client.getText(server.baseUrl().resolved(QUrl("page/"))));

        QVERIFY(!outcome.value);
        QVERIFY(innerIs<ProxyError>(outcome.error));
        QVERIFY(!errorMeansOffline(outcome.error));
        const QString english = errorText(outcome.error, Language::English);
        QVERIFY2(english.startsWith(
                     QStringLiteral("The proxy 127.0.0.1:%1 answered ").arg(proxy.port())),
                 qPrintable(english));
        QVERIFY2(
            errorText(outcome.error, Language::French)
                .startsWith(QStringLiteral("Le proxy 127.0.0.1:%1 a répondu ").arg(proxy.port())),
            qPrintable(errorText(outcome.error, Language::French)));
        QCOMPARE(server.totalRequests(), 0);
    }

    // A proxy asked for the whole address answers for the server: a status that is no success
    // names the proxy beside the address, as it may be the proxy's own refusal, and keeps its
    // status for the callers that read it.
    void statusThroughTheProxy_data() {
        QTest::addColumn<QString>("written"); // %1: the proxy's port
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure"); // %1: the proxy's port, %2: the address
        QTest::newRow("http://, refused")
            << "http://127.0.0.1:%1" << 403
            << "HTTP status 403 Forbidden (%2, through the proxy 127.0.0.1:%1)";
        QTest::newRow("http://, not found")
            << "127.0.0.1:%1" << 404
            << "HTTP status 404 Not Found (%2, through the proxy 127.0.0.1:%1)";
        QTest::newRow("https://, refused")
            << "https://127.0.0.1:%1" << 403
            << "HTTP status 403 Forbidden (%2, through the proxy 127.0.0.1:%1)";
    }

    void statusThroughTheProxy() {
        QFETCH(QString, written);
        QFETCH(int, status);
        QFETCH(QString, failure);
        const bool tls = written.startsWith(QStringLiteral("https"));
        if (tls && underWine()) {
            QSKIP(noTlsServerUnderWine);
        }
        TestHttpServer proxy(tls ? TestHttpServer::Scheme::Https : TestHttpServer::Scheme::Http);
        proxy.setFault(QStringLiteral("page/"), Fault{.status = status});
        const ProxyVariable variable("http_proxy", written.arg(proxy.port()));
        HttpClient http{SystemProxies(environmentWays)};
        IndexClient client(http);

        const auto outcome = runTask(client.getText(page));

        QVERIFY(!outcome.value);
        QCOMPARE(errorText(outcome.error, Language::English),
                 failure.arg(proxy.port()).arg(page.toDisplayString()));
        QCOMPARE(errorText(outcome.error, Language::French),
                 QStringLiteral("Statut HTTP %1 %2 (%3, par le proxy 127.0.0.1:%4)")
                     .arg(status)
                     .arg(QString::fromLatin1(status == 403 ? "Forbidden" : "Not Found"),
                          page.toDisplayString())
                     .arg(proxy.port()));
        QVERIFY(innerIs<HttpStatusError>(outcome.error));
        QCOMPARE(proxy.proxiedRequests(), 1);
    }

    // TLS with a proxy written https:// is the proxy's: a certificate that does not name it, or
    // a proxy that speaks no TLS (a plain proxy written https://, as many write it), fails naming
    // the proxy, never the server behind it, and says how to write a plain proxy.
    void proxyOverTlsFails_data() {
        QTest::addColumn<bool>("speaksTls");
        QTest::addColumn<QString>("host");
        // The tests' certificate names 127.0.0.1, not localhost.
        QTest::newRow("a certificate for another name") << true << "localhost";
        QTest::newRow("a proxy that speaks no TLS") << false << "127.0.0.1";
    }

    void proxyOverTlsFails() {
        QFETCH(bool, speaksTls);
        QFETCH(QString, host);
        if (underWine()) {
            QSKIP(speaksTls ? noTlsServerUnderWine
                            : "Wine's Schannel waits on a peer that answers its handshake with "
                              "plain bytes");
        }
        TestHttpServer tlsProxy(TestHttpServer::Scheme::Https);
        tlsProxy.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        PlainProxy plainProxy;
        const quint16 port = speaksTls ? tlsProxy.port() : plainProxy.serverPort();
        const ProxyVariable variable("http_proxy",
                                     QStringLiteral("https://%1:%2").arg(host).arg(port));
        HttpClient http{SystemProxies(environmentWays)};
        IndexClient client(http);

        const auto outcome = runTask(client.getText(page));

        QVERIFY(!outcome.value);
        const QString name = QStringLiteral("%1:%2").arg(host).arg(port);
        const QString english = errorText(outcome.error, Language::English);
        QVERIFY2(english.startsWith(
                     QStringLiteral("The proxy %1 could not be spoken to over TLS (").arg(name)),
                 qPrintable(english));
        QVERIFY2(english.endsWith(
                     QStringLiteral("): write it with http:// if it takes plain connections (%1)")
                         .arg(page.toDisplayString())),
                 qPrintable(english));
        const QString french = errorText(outcome.error, Language::French);
        QVERIFY2(french.startsWith(
                     QStringLiteral("Le proxy %1 n'a pas pu être joint par TLS (").arg(name)),
                 qPrintable(french));
        QVERIFY2(french.contains(QStringLiteral(
                     ") : écrivez-le avec http:// s'il accepte les connexions simples (")),
                 qPrintable(french));
        QCOMPARE(tlsProxy.proxiedRequests(), 0);
    }

    // A PAC list's ways are taken in order: a proxy that cannot be reached passes the request to
    // the next proxy or to a direct connection, and the failure of the last way tried is the one
    // told; a proxy that answered, however badly, is the one blamed.
    void nextWayWhenAProxyCannotBeReached_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QStringList>("ways"); // closed, direct, proxy, asking (for credentials),
                                               // dropping (the request)
        QTest::addColumn<int>("served");       // by that way; -1: the request fails
        QTest::addColumn<int>("blamed");       // the way the failure names
        QTest::addColumn<QString>("failure");  // %1: that proxy's host and port
        const QString refused = QStringLiteral("The proxy %1 refused the connection");
        for (const char* scheme : {"http", "https"}) {
            const auto row = [scheme](const char* name, const char* ways) -> QTestData& {
                return QTest::addRow("%s, %s", scheme, name)
                       << QString::fromLatin1(scheme) << QString::fromLatin1(ways).split(u' ');
            };
            row("the first refused, the second proxy", "closed proxy") << 1 << -1 << QString();
            row("the first refused, then direct", "closed direct") << 1 << -1 << QString();
            row("two refused, the third proxy", "closed closed proxy") << 2 << -1 << QString();
            row("every proxy refused", "closed closed") << -1 << 1 << refused;
            row("the first refused, the second asks for credentials", "closed asking")
                << -1 << 1 << QStringLiteral("The proxy %1 asks for credentials");
            row("the first drops the request", "dropping proxy")
                << -1 << 0 << QStringLiteral("The proxy %1 broke off the connection");
        }
    }

    void nextWayWhenAProxyCannotBeReached() {
        QFETCH(QString, scheme);
        QFETCH(QStringList, ways);
        QFETCH(int, served);
        QFETCH(int, blamed);
        QFETCH(QString, failure);
        const bool https = scheme == u"https";
        if (https && served >= 0 && underWine()) {
            QSKIP(noTlsServerUnderWine);
        }
        TestHttpServer server(https ? TestHttpServer::Scheme::Https : TestHttpServer::Scheme::Http);
        server.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        const QUrl url(QStringLiteral("%1://127.0.0.1:%2/page/").arg(scheme).arg(server.port()));
        // What a dropping proxy drops: the request itself, or the tunnel asked for it.
        const QString dropped = https ? url.authority() : QStringLiteral("page/");
        std::vector<std::unique_ptr<TestHttpServer>> proxies;
        SystemAnswer system;
        for (const QString& way : ways) {
            if (way == u"direct") {
                system.proxies.append(QNetworkProxy(QNetworkProxy::NoProxy));
                proxies.emplace_back();
                continue;
            }
            if (way == u"closed") {
                system.proxies.append(proxyAt(QUrl(unreachableLink()).port()));
                proxies.emplace_back();
                continue;
            }
            auto proxy = std::make_unique<TestHttpServer>();
            proxy->setPage(QStringLiteral("page/"), QStringLiteral("a page"));
            if (way == u"asking") {
                proxy->requireProxyCredentials(QStringLiteral("jean"), QStringLiteral("s3cret"));
            } else if (way == u"dropping") {
                proxy->setFault(dropped, Fault{.resetConnection = true});
            }
            system.proxies.append(proxyAt(proxy->port()));
            proxies.push_back(std::move(proxy));
        }
        HttpClient http(SystemProxies(system.query()));
        IndexClient client(http);

        const auto outcome = runTask(client.getText(url));

        if (served >= 0) {
            QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
            QCOMPARE(*outcome.value, QStringLiteral("a page"));
        } else {
            const QNetworkProxy& named = system.proxies.at(blamed).proxy;
            QCOMPARE(errorText(outcome.error),
                     failure.arg(QStringLiteral("%1:%2").arg(named.hostName()).arg(named.port())) +
                         QStringLiteral(" (%1)").arg(url.toDisplayString()));
        }
        for (qsizetype i = 0; i < ways.size(); ++i) {
            if (proxies[i]) {
                QCOMPARE(proxies[i]->proxiedRequests(), i == served || i == blamed ? 1 : 0);
            }
        }
        const bool direct = served >= 0 && ways.at(served) == u"direct";
        QCOMPARE(server.totalRequests(), direct || (https && served >= 0) ? 1 : 0);
        QCOMPARE(server.proxiedRequests(), 0);
    }

    // A proxy that could not be reached comes last for the next requests, and is tried first
    // again once the answer is past its lifetime or the system's settings changed.
    void unreachableProxyComesLast_data() {
        QTest::addColumn<int>("lifetimeMs");
        QTest::addColumn<bool>("settingsChanged");
        QTest::addColumn<bool>("triedFirstAgain");
        QTest::newRow("within its lifetime") << 3'600'000 << false << false;
        QTest::newRow("past its lifetime") << 0 << false << true;
        QTest::newRow("settings changed") << 3'600'000 << true << true;
    }

    void unreachableProxyComesLast() {
        QFETCH(int, lifetimeMs);
        QFETCH(bool, settingsChanged);
        QFETCH(bool, triedFirstAgain);
        const quint16 closedPort = static_cast<quint16>(QUrl(unreachableLink()).port());
        TestHttpServer second;
        second.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        SystemAnswer system{{proxyAt(closedPort), proxyAt(second.port())}};
        HttpClient http(SystemProxies(system.query(), std::chrono::milliseconds(lifetimeMs)));
        IndexClient client(http);

        QVERIFY(runTask(client.getText(page)).value);
        // The first proxy is back.
        TestHttpServer first(TestHttpServer::Scheme::Http, closedPort);
        first.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        if (settingsChanged) {
            http.forgetProxies();
        }
        const auto outcome = runTask(client.getText(page));

        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QCOMPARE(first.proxiedRequests(), triedFirstAgain ? 1 : 0);
        QCOMPARE(second.proxiedRequests(), triedFirstAgain ? 1 : 2);
    }

    // The system's answer for a server is kept, and asked again once it is past its lifetime or
    // when the system's settings changed (a laptop that joins or leaves a VPN).
    void answerAskedAgain_data() {
        QTest::addColumn<int>("lifetimeMs");
        QTest::addColumn<bool>("settingsChanged");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("within its lifetime") << 3'600'000 << false << false;
        QTest::newRow("past its lifetime") << 0 << false << true;
        QTest::newRow("settings changed") << 3'600'000 << true << true;
    }

    void answerAskedAgain() {
        QFETCH(int, lifetimeMs);
        QFETCH(bool, settingsChanged);
        QFETCH(bool, askedAgain);
        TestHttpServer before;
        TestHttpServer after;
        for (TestHttpServer* proxy : {&before, &after}) {
            proxy->setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        }
        SystemAnswer system{{proxyAt(before.port())}};
        HttpClient http(SystemProxies(system.query(), std::chrono::milliseconds(lifetimeMs)));
        IndexClient client(http);

        QVERIFY(runTask(client.getText(page)).value);
        system.proxies = {proxyAt(after.port())};
        if (settingsChanged) {
            http.forgetProxies();
        }
        const auto outcome = runTask(client.getText(page));

        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QCOMPARE(system.asked, askedAgain ? 2 : 1);
        QCOMPARE(before.proxiedRequests(), askedAgain ? 1 : 2);
        QCOMPARE(after.proxiedRequests(), askedAgain ? 1 : 0);
    }

    // Each way of writing a proxy reaches the server through it, or fails with why: the request
    // never goes around a proxy that is set.
    void proxyWrittenWith_data() {
        QTest::addColumn<QString>("written"); // %1: the proxy's port
        QTest::addColumn<QString>("peer");    // http, https, socks5 (a proxy of that kind), closed
        QTest::addColumn<QString>("scheme");  // of the server
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("failure"); // %1: the proxy's port; empty: read
        const QString refused = QStringLiteral("The proxy 127.0.0.1:%1 refused the connection");
        QTest::newRow("http://, an http server") << "http://127.0.0.1:%1"
                                                 << "http"
                                                 << "http" << false << QString();
        QTest::newRow("https://, an http server") << "https://127.0.0.1:%1"
                                                  << "https"
                                                  << "http" << false << QString();
        QTest::newRow("https://, an https server")
            << "https://127.0.0.1:%1"
            << "https"
            << "https" << false
            << "all_proxy names https://127.0.0.1:%1, a proxy spoken to over TLS, through which "
               "Torvane cannot reach an https server: write it with http:// if the proxy takes "
               "plain connections too";
        QTest::newRow("https://, the proxy down") << "https://127.0.0.1:%1"
                                                  << "closed"
                                                  << "http" << false << refused;
        QTest::newRow("socks5://, an http server") << "socks5://127.0.0.1:%1"
                                                   << "socks5"
                                                   << "http" << false << QString();
        QTest::newRow("socks5h://, an https server") << "socks5h://127.0.0.1:%1"
                                                     << "socks5"
                                                     << "https" << false << QString();
        QTest::newRow("socks5:// with credentials") << "socks5://jean:s3cret@127.0.0.1:%1"
                                                    << "socks5"
                                                    << "http" << false << QString();
        QTest::newRow("socks5:// with wrong credentials")
            << "socks5://jean:guess@127.0.0.1:%1"
            << "socks5"
            << "http" << false << "The proxy 127.0.0.1:%1 refuses the credentials given";
        QTest::newRow("socks5:// without the credentials it wants")
            << "socks5://127.0.0.1:%1"
            << "socks5"
            << "https" << false << "The proxy 127.0.0.1:%1 asks for credentials";
        QTest::newRow("socks5://, the server down")
            << "socks5://127.0.0.1:%1"
            << "socks5"
            << "http" << true << "The proxy 127.0.0.1:%1 answered Connection refused";
        QTest::newRow("socks5://, the proxy down") << "socks5://127.0.0.1:%1"
                                                   << "closed"
                                                   << "https" << false << refused;
        QTest::newRow("a password with @ as it is")
            << "http://jean:guess@x@127.0.0.1:%1"
            << "http"
            << "http" << false
            << "all_proxy names the proxy 127.0.0.1:%1 with a user name or password holding @, /, "
               "? "
               "or # as they are: write these characters percent-encoded, as an address "
               "holds them";
        QTest::newRow("socks4://")
            << "socks4://127.0.0.1:%1"
            << "socks5"
            << "http" << false
            << "all_proxy names socks4://127.0.0.1:%1, a SOCKS4 proxy, which Torvane does not "
               "speak: name an http or a SOCKS5 proxy (socks5://host:port)";
    }

    void proxyWrittenWith() {
        QFETCH(QString, written);
        QFETCH(QString, peer);
        QFETCH(QString, scheme);
        QFETCH(bool, serverDown);
        QFETCH(QString, failure);
        const bool https = scheme == u"https";
        if (failure.isEmpty() && (https || peer == u"https") && underWine()) {
            QSKIP(noTlsServerUnderWine);
        }
        auto server = std::make_unique<TestHttpServer>(https ? TestHttpServer::Scheme::Https
                                                             : TestHttpServer::Scheme::Http);
        server->setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        // A name only the proxy knows: a SOCKS proxy looks it up itself.
        const QUrl url(
            QStringLiteral("%1://index.torvane.invalid:%2/page/").arg(scheme).arg(server->port()));
        if (serverDown) {
            server.reset();
        }
        std::unique_ptr<TestHttpServer> httpProxy;
        std::unique_ptr<Socks5TestProxy> socksProxy;
        quint16 port = static_cast<quint16>(QUrl(unreachableLink()).port());
        if (peer == u"http" || peer == u"https") {
            httpProxy = std::make_unique<TestHttpServer>(
                peer == u"https" ? TestHttpServer::Scheme::Https : TestHttpServer::Scheme::Http);
            httpProxy->setPage(QStringLiteral("page/"), QStringLiteral("a page"));
            port = httpProxy->port();
        } else if (peer == u"socks5") {
            socksProxy = std::make_unique<Socks5TestProxy>();
            if (written.contains(u'@') || failure.contains(QStringLiteral("credentials"))) {
                socksProxy->requireCredentials(QStringLiteral("jean"), QStringLiteral("s3cret"));
            }
            port = socksProxy->port();
        }
        const ProxyVariable variable("all_proxy", written.arg(port));
        HttpClient http{SystemProxies(environmentWays)};
        IndexClient client(http);

        const auto outcome = runTask(client.getText(url));

        if (failure.isEmpty()) {
            QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
            QCOMPARE(*outcome.value, QStringLiteral("a page"));
        } else {
            QCOMPARE(errorText(outcome.error),
                     failure.arg(port) + QStringLiteral(" (%1)").arg(url.toDisplayString()));
            QVERIFY(!bothTexts(outcome.error).contains(QStringLiteral("guess")));
        }
        if (httpProxy) {
            QCOMPARE(httpProxy->proxiedRequests(), failure.isEmpty() ? 1 : 0);
        }
        const bool reached = failure.isEmpty() && (socksProxy || https);
        if (socksProxy) {
            const bool asked = failure.isEmpty() || serverDown;
            QCOMPARE(socksProxy->requested(), asked ? QStringList{url.authority()} : QStringList());
        }
        if (server) {
            QCOMPARE(server->totalRequests(), reached ? 1 : 0);
            QCOMPARE(server->proxiedRequests(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestProxies)
#include "test_proxies.moc"
