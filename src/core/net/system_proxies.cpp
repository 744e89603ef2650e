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

QString proxyKey(const ProxyWay& way) {
    return QString::number(int(way.proxy.type())) +
           (way.tls ? QStringLiteral("s ") : QStringLiteral(" ")) + way.proxy.hostName().toLower() +
           u' ' + QString::number(way.proxy.port());
}

// The ways Torvane can take, in order, each once, and those it refuses; a direct connection when
// there is none.
QList<ProxyWay> usable(const QList<ProxyWay>& named) {
    QList<ProxyWay> ways;
    for (const ProxyWay& way : named) {
        if (way.refusal) {
            ways.append(way);
            continue;
        }
        switch (way.proxy.type()) {
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
        case QNetworkProxy::Socks5Proxy:
        case QNetworkProxy::NoProxy:
            if (!ways.contains(way)) {
                ways.append(way);
            }
            break;
        default:
            break;
        }
    }
    if (ways.isEmpty()) {
        ways.append(ProxyWay());
    }
    return ways;
}

} // namespace

QList<ProxyWay> systemProxiesFor(const QUrl& url) {
#ifndef Q_OS_WIN
    // Where the environment is the system's proxy setting, it is read as curl reads it.
    if (const std::optional<ProxyWay> named = environmentProxyFor(url)) {
        return {*named};
    }
#endif
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return {proxies.begin(), proxies.end()};
}

SystemProxies::SystemProxies(ProxyQuery query, std::chrono::milliseconds lifetime)
    : m_query(std::move(query))
    , m_lifetime(lifetime) {}

QList<ProxyWay> SystemProxies::proxiesFor(const QUrl& url) {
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
    QList<ProxyWay> ways = found->proxies;
    std::stable_partition(ways.begin(), ways.end(), [this](const ProxyWay& way) {
        return !m_unreachable.contains(proxyKey(way));
    });
    return ways;
}

void SystemProxies::markUnreachable(const ProxyWay& way) {
    m_unreachable.insert(proxyKey(way), QDeadlineTimer(m_lifetime));
}

void SystemProxies::forget() {
    m_answers.clear();
    m_unreachable.clear();
}

} // namespace torvane
