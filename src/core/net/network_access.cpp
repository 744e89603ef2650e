#include "net/network_access.h"

#include <QHash>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>

namespace torvane {

namespace {

class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// The system's proxy settings, asked once per scheme, host and port. Asking the system (libproxy
// on Linux) costs about a millisecond, which made every listing page of a crawl twice as slow.
class CachingSystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString key = query.protocolTag() + u' ' + query.peerHostName() + u' ' +
                            QString::number(query.peerPort());
        const QMutexLocker lock(&m_mutex);
        auto found = m_cache.constFind(key);
        if (found == m_cache.constEnd()) {
            found = m_cache.insert(key, systemProxyForQuery(query));
        }
        return *found;
    }

private:
    QMutex m_mutex;
    QHash<QString, QList<QNetworkProxy>> m_cache;
};

} // namespace

std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager() {
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setProxyFactory(new CachingSystemProxyFactory);
    manager->setCookieJar(new NoCookieJar(manager.get()));
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}

} // namespace torvane
