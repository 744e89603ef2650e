#include "net/proxy_environment.h"

#include <QTest>

#include <array>

using namespace torvane;

namespace {

// Sets the variables for the lifetime of the object, and unsets every proxy variable first.
class ProxyVariables {
public:
    explicit ProxyVariables(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : names) {
            qunsetenv(name);
        }
        for (const auto& [name, value] : values) {
            qputenv(name, value);
        }
    }
    ~ProxyVariables() {
        for (const char* name : names) {
            qunsetenv(name);
        }
    }
    ProxyVariables(const ProxyVariables&) = delete;
    ProxyVariables& operator=(const ProxyVariables&) = delete;

private:
    static constexpr std::array names{"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                      "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
};

} // namespace

class TestProxyEnvironment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // no_proxy in its common forms, as curl reads them.
    void noProxyAsCurlReadsIt_data() {
        QTest::addColumn<QString>("noProxy");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("exempt");
        const auto row = [](const char* noProxy, const char* host, bool exempt) {
            QTest::addRow("%s | %s", noProxy, host)
                << QString::fromUtf8(noProxy) << QString::fromUtf8(host) << exempt;
        };
        row("", "files.corp", false);
        row("*", "files.corp", true);
        row("*", "127.0.0.1", true);
        row("files.corp", "files.corp", true);
        row("files.corp", "FILES.corp.", true);
        row("corp", "files.corp", true);
        row(".corp", "files.corp", true);
        row(".corp", "corp", true);
        row("corp", "filescorp", false);
        row("files.corp", "corp", false);
        row(" intranet , files.corp ", "files.corp", true);
        row("intranet files.corp", "files.corp", true);
        row("intranet,,files.corp", "files.corp", true);
        row("*.corp", "files.corp", false);
        row("127.0.0.1", "127.0.0.1", true);
        row("127.0.0.1", "127.0.0.2", false);
        row("127.0.0.0/8", "127.1.2.3", true);
        row("10.0.0.0/8", "127.1.2.3", false);
        row("192.168.1.0/24", "192.168.1.77", true);
        row("192.168.1.0/24", "192.168.2.77", false);
        row("::1", "::1", true);
        row("[::1]", "[::1]", true);
        row("fd00::/8", "fd12:3456::1", true);
        row("fd00::/8", "fe80::1", false);
        row("127.0.0.0/8", "localhost", false);
        row("localhost", "127.0.0.1", false);
    }

    void noProxyAsCurlReadsIt() {
        QFETCH(QString, noProxy);
        QFETCH(QString, host);
        QFETCH(bool, exempt);
        QCOMPARE(isExemptFromProxy(noProxy, host), exempt);
    }

    // Which variable names the proxy for which scheme, and how its address is read.
    void proxyNamedByTheEnvironment_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("type"); // -1: the environment says nothing
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("http") << "http://files.corp/" << int(QNetworkProxy::HttpProxy)
                              << "proxy.corp" << 3128 << ""
                              << "";
        QTest::newRow("https") << "https://files.corp/" << int(QNetworkProxy::HttpProxy)
                               << "secure.corp" << 8080 << "jean"
                               << "p@ss word";
        QTest::newRow("exempt") << "http://intranet.corp/" << int(QNetworkProxy::NoProxy) << "" << 0
                                << ""
                                << "";
        QTest::newRow("exempt by address")
            << "http://127.0.0.1:8080/" << int(QNetworkProxy::NoProxy) << "" << 0 << ""
            << "";
    }

    void proxyNamedByTheEnvironment() {
        QFETCH(QString, url);
        QFETCH(int, type);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const ProxyVariables variables{
            {"http_proxy", "proxy.corp:3128"},
            {"HTTPS_PROXY", "http://jean:p%40ss%20word@secure.corp:8080"},
            {"NO_PROXY", "intranet.corp, 127.0.0.0/8"},
        };
        const std::optional<QNetworkProxy> proxy = environmentProxyFor(QUrl(url));
        QVERIFY(proxy);
        QCOMPARE(int(proxy->type()), type);
        if (type == QNetworkProxy::HttpProxy) {
            QCOMPARE(proxy->hostName(), host);
            QCOMPARE(int(proxy->port()), port);
            QCOMPARE(proxy->user(), user);
            QCOMPARE(proxy->password(), password);
        }
    }

    // The other names a proxy goes by, and a proxy Torvane cannot use, which leaves the decision
    // to the system's settings.
    void otherNamesAndUnusableProxies() {
        {
            const ProxyVariables variables{{"HTTP_PROXY", "proxy.corp:3128"}};
            const auto proxy = environmentProxyFor(QUrl(QStringLiteral("http://files.corp/")));
            QVERIFY(proxy && proxy->hostName() == u"proxy.corp");
        }
        {
            const ProxyVariables variables{{"all_proxy", "socks5://socks.corp:1080"}};
            const auto proxy = environmentProxyFor(QUrl(QStringLiteral("https://files.corp/")));
            QVERIFY(proxy && proxy->type() == QNetworkProxy::Socks5Proxy);
            QCOMPARE(proxy->port(), 1080);
        }
        {
            const ProxyVariables variables{{"http_proxy", "ftp://proxy.corp:21"}};
            QVERIFY(!environmentProxyFor(QUrl(QStringLiteral("http://files.corp/"))));
        }
    }
};

QTEST_GUILESS_MAIN(TestProxyEnvironment)
#include "test_proxy_environment.moc"
