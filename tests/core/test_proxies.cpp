#include "net/errors.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "task_outcome.h"
#include "test_http_server.h"

#include <QTest>

using namespace torvane;

namespace {

const QUrl page(QStringLiteral("http://index.torvane.invalid/page/"));

// An http proxy on 127.0.0.1 at `port`; a TestHttpServer answers a proxy's requests itself.
QNetworkProxy proxyAt(quint16 port) {
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port);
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

} // namespace

class TestProxies : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
