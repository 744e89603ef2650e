#pragma once

#include "net/proxy_way.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace torvane {

// The ways to a server that the system names, in the order to try them, as a PAC file gives
// them ("PROXY a; PROXY b; DIRECT"): http and SOCKS 5 proxies, and NoProxy for a direct
// connection, or a proxy named that Torvane refuses. Never empty.
using ProxyQuery = std::function<QList<ProxyWay>(const QUrl& url)>;

// The system's own answer: outside Windows, the proxy environment variables as curl reads them
// (environmentProxyFor()), then the system's settings as Qt reads them.
QList<ProxyWay> systemProxiesFor(const QUrl& url);

// The system's answers, asked once per scheme, host and port: asking the system (libproxy on
// Linux, WinHTTP on Windows) costs about a millisecond, which made every listing page of a crawl
// twice as slow. An answer is asked again once it is `lifetime` old, or when forget() says the
// system's settings changed (a laptop that joins or leaves a VPN).
//
// A proxy that could not be reached comes after the other ways in every answer for as long: the
// next way of a PAC list is then taken at once, not after the same refusal or wait every time.
class SystemProxies {
public:
    static constexpr std::chrono::minutes defaultLifetime{3};

    explicit SystemProxies(ProxyQuery query = systemProxiesFor,
                           std::chrono::milliseconds lifetime = defaultLifetime);

    // The ways to `url`'s server, those that could not be reached last.
    QList<ProxyWay> proxiesFor(const QUrl& url);
    // `way`'s proxy could not be reached.
    void markUnreachable(const ProxyWay& way);
    // Forgets every answer, and which proxies could not be reached.
    void forget();

private:
    struct Answer {
        QList<ProxyWay> proxies;
        QDeadlineTimer expiry;
    };

    ProxyQuery m_query;
    std::chrono::milliseconds m_lifetime;
    QHash<QString, Answer> m_answers;
    // Until when each proxy that could not be reached comes last, by proxyKey().
    QHash<QString, QDeadlineTimer> m_unreachable;
};

} // namespace torvane
