#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace torvane {

// The ways to a server that the system names, in the order to try them, as a PAC file gives
// them ("PROXY a; PROXY b; DIRECT"): http and SOCKS 5 proxies, and NoProxy for a direct
// connection. Never empty.
using ProxyQuery = std::function<QList<QNetworkProxy>(const QUrl& url)>;

// The system's own answer: outside Windows, the proxy environment variables as curl reads them
// (environmentProxyFor()), then the system's settings as Qt reads them.
QList<QNetworkProxy> systemProxiesFor(const QUrl& url);

// The system's answers, asked once per scheme, host and port: asking the system (libproxy on
// Linux, WinHTTP on Windows) costs about a millisecond, which made every listing page of a crawl
// twice as slow. An answer is asked again once it is `lifetime` old, or when forget() says the
// system's settings changed (a laptop that joins or leaves a VPN).
class SystemProxies {
public:
    static constexpr std::chrono::minutes defaultLifetime{3};

    explicit SystemProxies(ProxyQuery query = systemProxiesFor,
                           std::chrono::milliseconds lifetime = defaultLifetime);

    // The ways to `url`'s server.
    QList<QNetworkProxy> proxiesFor(const QUrl& url);
    // Forgets every answer.
    void forget();

private:
    struct Answer {
        QList<QNetworkProxy> proxies;
        QDeadlineTimer expiry;
    };

    ProxyQuery m_query;
    std::chrono::milliseconds m_lifetime;
    QHash<QString, Answer> m_answers;
};

} // namespace torvane
