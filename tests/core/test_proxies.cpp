#include "net/errors.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "task_outcome.h"
#include "test_certificates.h"
#include "test_http_server.h"

#include <QTest>

using namespace torvane;
using Fault = TestHttpServer::Fault;

Q_DECLARE_METATYPE(TestHttpServer::Fault)

namespace {

const QUrl page(QStringLiteral("http://index.torvane.invalid/page/"));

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
    QList<QNetworkProxy> proxies;
    int asked = 0;

    ProxyQuery query() {
        return [this](const QUrl&) {
            ++asked;
            return proxies;
        };
    }
};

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
};

QTEST_GUILESS_MAIN(TestProxies)
#include "test_proxies.moc"
