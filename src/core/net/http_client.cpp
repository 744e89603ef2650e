#include "net/http_client.h"

#include "net/http_reply.h"

#include <QAbstractSocket>

namespace torvane {

HttpClient::HttpClient(QObject* parent)
    : HttpClient(SystemProxies(), parent) {}

HttpClient::HttpClient(SystemProxies proxies, QObject* parent)
    : QObject(parent)
    , m_proxies(std::move(proxies)) {}

HttpClient::~HttpClient() = default;

HttpReply* HttpClient::send(HttpRequest request) {
    auto* reply = new HttpReply(*this, std::move(request));
    QMetaObject::invokeMethod(reply, &HttpReply::startHop, Qt::QueuedConnection);
    return reply;
}

void HttpClient::forgetProxies() {
    m_proxies.forget();
}

QList<ProxyWay> HttpClient::proxiesFor(const QUrl& url) {
    return m_proxies.proxiesFor(url);
}

void HttpClient::markUnreachable(const ProxyWay& way) {
    m_proxies.markUnreachable(way);
}

QString HttpClient::routeKey(const QUrl& url, const ProxyWay& way) const {
    const QNetworkProxy& proxy = way.proxy;
    QString key = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + u':' +
                  QString::number(url.port(
                      url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80));
    if (proxy.type() != QNetworkProxy::NoProxy) {
        key += QStringLiteral(" via %1%2 %3:%4")
                   .arg(int(proxy.type()))
                   .arg(way.tls ? QStringLiteral(" tls") : QString())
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
