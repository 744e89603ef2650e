#include "net/system_proxies.h"

#include "net/proxy_environment.h"

#include <QNetworkProxyFactory>

#include <algorithm>

namespace torvane {

namespace {

QString serverKey(const QUrl& url) {
    return url.scheme().toLower() + u' ' + url.host().toLower() + u' ' +
           QString::number(url.port());
}

QString proxyKey(const QNetworkProxy& proxy) {
    return QString::number(int(proxy.type())) + u' ' + proxy.hostName().toLower() + u' ' +
           QString::number(proxy.port());
}

// The ways Torvane can take, in order, each once; a direct connection when there is none.
QList<QNetworkProxy> usable(const QList<QNetworkProxy>& proxies) {
    QList<QNetworkProxy> ways;
    for (const QNetworkProxy& proxy : proxies) {
        switch (proxy.type()) {
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
        case QNetworkProxy::Socks5Proxy:
        case QNetworkProxy::NoProxy:
            if (!ways.contains(proxy)) {
                ways.append(proxy);
            }
            break;
        default:
            break;
        }
    }
    if (ways.isEmpty()) {
        ways.append(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    return ways;
}

} // namespace

QList<QNetworkProxy> systemProxiesFor(const QUrl& url) {
#ifndef Q_OS_WIN
    // Where the environment is the system's proxy setting, it is read as curl reads it.
    if (const std::optional<QNetworkProxy> named = environmentProxyFor(url)) {
        return {*named};
    }
#endif
    return QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
}

SystemProxies::SystemProxies(ProxyQuery query, std::chrono::milliseconds lifetime)
    : m_query(std::move(query))
    , m_lifetime(lifetime) {}

QList<QNetworkProxy> SystemProxies::proxiesFor(const QUrl& url) {
    const QString key = serverKey(url);
    auto found = m_answers.find(key);
    if (found == m_answers.end() || found->expiry.hasExpired()) {
        m_answers.removeIf([](const auto& answer) { return answer.value().expiry.hasExpired(); });
        found = m_answers.insert(key, Answer{usable(m_query(url)), QDeadlineTimer(m_lifetime)});
    }
    if (m_unreachable.isEmpty()) {
        return found->proxies;
    }
    m_unreachable.removeIf([](const auto& mark) { return mark.value().hasExpired(); });
    QList<QNetworkProxy> ways = found->proxies;
    std::stable_partition(ways.begin(), ways.end(), [this](const QNetworkProxy& proxy) {
        return !m_unreachable.contains(proxyKey(proxy));
    });
    return ways;
}

void SystemProxies::markUnreachable(const QNetworkProxy& proxy) {
    m_unreachable.insert(proxyKey(proxy), QDeadlineTimer(m_lifetime));
}

void SystemProxies::forget() {
    m_answers.clear();
    m_unreachable.clear();
}

} // namespace torvane
