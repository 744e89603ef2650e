#include "net/http_client.h"

#include "net/http_reply.h"
#include "net/proxy_environment.h"

#include <QAbstractSocket>
#include <QMutex>
#include <QNetworkProxyFactory>

namespace torvane {

namespace {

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

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_proxies(std::make_unique<CachingSystemProxyFactory>()) {}

HttpClient::~HttpClient() = default;

HttpReply* HttpClient::send(HttpRequest request) {
    auto* reply = new HttpReply(*this, std::move(request));
    QMetaObject::invokeMethod(reply, &HttpReply::startHop, Qt::QueuedConnection);
    return reply;
}

QNetworkProxy HttpClient::proxyFor(const QUrl& url) const {
#ifndef Q_OS_WIN
    // Where the environment is the system's proxy setting, it is read as curl reads it.
    if (const std::optional<QNetworkProxy> named = environmentProxyFor(url)) {
        return *named;
    }
#endif
    const QList<QNetworkProxy> proxies = m_proxies->queryProxy(QNetworkProxyQuery(url));
    for (const QNetworkProxy& proxy : proxies) {
        switch (proxy.type()) {
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
        case QNetworkProxy::Socks5Proxy:
            return proxy;
        case QNetworkProxy::NoProxy:
            return QNetworkProxy(QNetworkProxy::NoProxy);
        default:
            break;
        }
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

QString HttpClient::routeKey(const QUrl& url, const QNetworkProxy& proxy) const {
    QString key = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + u':' +
                  QString::number(url.port(
                      url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80));
    if (proxy.type() != QNetworkProxy::NoProxy) {
        key += QStringLiteral(" via %1 %2:%3")
                   .arg(int(proxy.type()))
                   .arg(proxy.hostName())
                   .arg(proxy.port());
    }
    return key;
}

void HttpClient::acquire(const QString& key, HttpReply* reply) {
    Route& route = m_routes[key];
    if (route.busy >= connectionsPerHost) {
        route.waiting.append(reply);
        return;
    }
    ++route.busy;
    QAbstractSocket* idle = route.idle.isEmpty() ? nullptr : route.idle.takeLast();
    if (idle) {
        idle->disconnect(this);
    }
    reply->begin(idle);
}

void HttpClient::release(const QString& key, QAbstractSocket* reusable) {
    Route& route = m_routes[key];
    --route.busy;
    if (reusable) {
        reusable->setParent(this);
        // A server closes a kept-alive connection when it likes; a closed one is not offered.
        connect(reusable, &QAbstractSocket::disconnected, this,
                [this, reusable] { dropIdle(reusable); });
        connect(reusable, &QAbstractSocket::readyRead, this, [this, reusable] {
            // Bytes nobody asked for: the connection is out of step with its server.
            dropIdle(reusable);
        });
        route.idle.append(reusable);
    }
    while (!route.waiting.isEmpty()) {
        const QPointer<HttpReply> next = route.waiting.takeFirst();
        if (next) {
            acquire(key, next);
            return;
        }
    }
}

void HttpClient::forget(const QString& key, HttpReply* reply) {
    const auto found = m_routes.find(key);
    if (found != m_routes.end()) {
        found->waiting.removeAll(reply);
    }
}

void HttpClient::dropIdle(QAbstractSocket* socket) {
    for (Route& route : m_routes) {
        if (route.idle.removeAll(socket) > 0) {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            return;
        }
    }
}

} // namespace torvane
