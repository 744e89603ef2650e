#include "net/proxy_environment.h"
#include "text/localized_texts.h"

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

    // A no_proxy entry that names a port exempts the server at that port only, the scheme's own
    // port when the address names none.
    void noProxyWithAPort_data() {
        QTest::addColumn<QString>("noProxy");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("exempt");
        const auto row = [](const char* noProxy, const char* url, bool exempt) {
            QTest::addRow("%s | %s", noProxy, url)
                << QString::fromUtf8(noProxy) << QString::fromUtf8(url) << exempt;
        };
        row("127.0.0.1:18080", "http://127.0.0.1:18080/", true);
        row("127.0.0.1:18080", "http://127.0.0.1:18081/", false);
        row("localhost:18080", "http://localhost:18080/", true);
        row("localhost:18080", "http://localhost/", false);
        row("files.corp:80", "http://files.corp/", true);
        row("files.corp:443", "https://files.corp/", true);
        row("files.corp:443", "http://files.corp/", false);
        row(".corp:8443", "https://files.corp:8443/", true);
        row("[::1]:8080", "http://[::1]:8080/", true);
        row("[::1]:8080", "http://[::1]:8081/", false);
        row("intranet, 127.0.0.1:18080", "http://127.0.0.1:18080/", true);
    }

    void noProxyWithAPort() {
        QFETCH(QString, noProxy);
        QFETCH(QString, url);
        QFETCH(bool, exempt);
        const QByteArray list = noProxy.toUtf8();
        const ProxyVariables variables{{"all_proxy", "proxy.corp:3128"},
                                       {"no_proxy", list.constData()}};
        const std::optional<ProxyWay> way = environmentProxyFor(QUrl(url));
        QVERIFY(way);
        QCOMPARE(way->proxy.type() == QNetworkProxy::NoProxy, exempt);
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
        const std::optional<ProxyWay> way = environmentProxyFor(QUrl(url));
        QVERIFY(way);
        const QNetworkProxy* proxy = &way->proxy;
        QCOMPARE(int(proxy->type()), type);
        if (type == QNetworkProxy::HttpProxy) {
            QCOMPARE(proxy->hostName(), host);
            QCOMPARE(int(proxy->port()), port);
            QCOMPARE(proxy->user(), user);
            QCOMPARE(proxy->password(), password);
        }
    }

    // The other names a proxy goes by.
    void otherNames() {
        {
            const ProxyVariables variables{{"HTTP_PROXY", "proxy.corp:3128"}};
            const auto way = environmentProxyFor(QUrl(QStringLiteral("http://files.corp/")));
            QVERIFY(way && way->proxy.hostName() == u"proxy.corp");
        }
        {
            const ProxyVariables variables{{"all_proxy", "socks5://socks.corp:1080"}};
            const auto way = environmentProxyFor(QUrl(QStringLiteral("https://files.corp/")));
            QVERIFY(way && way->proxy.type() == QNetworkProxy::Socks5Proxy);
            QCOMPARE(way->proxy.port(), 1080);
        }
    }

    // How each way of writing a proxy is read: a proxy Torvane cannot use is refused with why,
    // naming the variable, never left to a direct connection; its password is never kept in
    // what is shown.
    void proxyWrittenWith_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("type"); // -1: refused
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("refusal"); // the text's key
        QTest::addColumn<QString>("written");
        const auto row = [](const char* value, int type, bool tls, int port, const char* refusal,
                            const char* written) {
            QTest::newRow(value) << QString::fromUtf8(value) << type << tls << port
                                 << QString::fromLatin1(refusal) << QString::fromUtf8(written);
        };
        const int http = QNetworkProxy::HttpProxy;
        const int socks5 = QNetworkProxy::Socks5Proxy;
        row("proxy.corp:3128", http, false, 3128, "", "http://proxy.corp:3128");
        row("http://proxy.corp", http, false, 80, "", "http://proxy.corp");
        row("https://proxy.corp:3128", http, true, 3128, "", "https://proxy.corp:3128");
        row("HTTPS://jean:s3cret@proxy.corp", http, true, 443, "", "https://proxy.corp");
        row("socks5://proxy.corp:1081", socks5, false, 1081, "", "socks5://proxy.corp:1081");
        row("socks5h://proxy.corp", socks5, false, 1080, "", "socks5h://proxy.corp");
        row("socks4://jean:s3cret@proxy.corp:1080", -1, false, 0, "proxySpeaksSocks4",
            "socks4://proxy.corp:1080");
        row("socks4a://proxy.corp", -1, false, 0, "proxySpeaksSocks4", "socks4a://proxy.corp");
        row("socks://proxy.corp", -1, false, 0, "proxySpeaksSocks4", "socks://proxy.corp");
        row("ftp://proxy.corp:21", -1, false, 0, "proxyOfUnknownKind", "ftp://proxy.corp:21");
        row("http://:3128", -1, false, 0, "proxyOfUnknownKind", "http://:3128");
        // Credentials written with their characters as they are: refused with what to do, none
        // of the password shown.
        row("http://marie:a@b@proxy.corp:3128", -1, false, 0, "proxyCredentialsNotEncoded",
            "proxy.corp:3128");
        row("http://luc:c#d@proxy.corp:3128", -1, false, 0, "proxyCredentialsNotEncoded",
            "proxy.corp:3128");
        row("http://ana:e/f@proxy.corp:3128", -1, false, 0, "proxyCredentialsNotEncoded",
            "proxy.corp:3128");
        row("http://ana/f@proxy.corp:3128", -1, false, 0, "proxyCredentialsNotEncoded",
            "proxy.corp:3128");
        row("socks5://jean:p?w@proxy.corp", -1, false, 0, "proxyCredentialsNotEncoded",
            "proxy.corp");
        row("http://marie:a%40b%23c%2Fd%3Ae%25@proxy.corp:3128", http, false, 3128, "",
            "http://proxy.corp:3128");
        row("http://proxy.corp:3128/", http, false, 3128, "", "http://proxy.corp:3128/");
    }

    void proxyWrittenWith() {
        QFETCH(QString, value);
        QFETCH(int, type);
        QFETCH(bool, tls);
        QFETCH(int, port);
        QFETCH(QString, refusal);
        QFETCH(QString, written);
        const QByteArray bytes = value.toUtf8();
        const ProxyVariables variables{{"https_proxy", bytes.constData()}};
        const std::optional<ProxyWay> way =
            environmentProxyFor(QUrl(QStringLiteral("https://files.corp/")));
        QVERIFY(way);
        QCOMPARE(way->written, written);
        QCOMPARE(way->source, QStringLiteral("https_proxy"));
        if (type < 0) {
            QVERIFY(way->refusal);
            QCOMPARE(QString::fromLatin1(way->refusal->key), refusal);
            return;
        }
        QVERIFY(!way->refusal);
        QCOMPARE(int(way->proxy.type()), type);
        QCOMPARE(way->tls, tls);
        QCOMPARE(way->proxy.hostName(), QStringLiteral("proxy.corp"));
        QCOMPARE(int(way->proxy.port()), port);
    }
};

QTEST_GUILESS_MAIN(TestProxyEnvironment)
#include "test_proxy_environment.moc"
