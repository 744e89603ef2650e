#pragma once

#include "net/http_response_parser.h"
#include "net/proxy_way.h"
#include "text/localized_text.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

class QAbstractSocket;

namespace torvane {

// How one hop's connection reaches its server, and what it owes the proxy on the way: directly,
// through a SOCKS 5 proxy (which Qt's socket speaks), or through an http proxy (spoken to over
// TLS or not), asked for the whole address for plain http and for a tunnel (CONNECT) for https,
// with the proxy's credentials from the first request on. How the server's answer is read is
// none of its concern.
class ProxyRoute {
public:
    // What the connection does once it is up.
    enum class Next { SendRequest, Wait };

    // A direct connection.
    ProxyRoute() = default;
    // To `url`'s server by `way`.
    ProxyRoute(ProxyWay way, QUrl url);

    const ProxyWay& way() const { return m_way; }
    // Why the way cannot be taken; null when it can.
    std::exception_ptr refusal() const;
    // The socket speaks TLS (a QSslSocket), to the server or to the proxy.
    bool speaksTls() const;

    // A new connection (`reused`: a kept-alive one) begins.
    void begin(bool reused);
    // Sets the socket's own proxy and connects it: to the server, to the SOCKS 5 proxy that puts
    // it through, or to the http proxy.
    void open(QAbstractSocket& socket);
    // The socket connected: asks the proxy for the tunnel, if there is one to ask for. With TLS
    // the request waits for the handshake.
    Next connected(QAbstractSocket& socket);

    // The proxy's answer to CONNECT is awaited: what the connection delivers is that answer.
    bool awaitsTunnel() const { return m_tunnelAnswer.has_value(); }
    // Reads more of the proxy's answer to CONNECT (`closed`: the connection closed after
    // `received`). Null while it comes and once the tunnel is open, TLS then begun through it;
    // the proxy's failure otherwise.
    std::exception_ptr readTunnelAnswer(QAbstractSocket& socket, const QByteArray& received,
                                        bool closed);

    // Plain http through an http proxy: the request names the whole address, and carries
    // requestFields().
    bool forwardsRequests() const;
    // The proxy's credentials, as a field of a request to it; empty for a proxy without any.
    QByteArray requestFields() const;

    // An answer came back, from the server or from the proxy answering for it.
    void answered() { m_putThrough = true; }
    // The connection goes through a proxy that has not yet put it through to the server: a
    // failure then is the proxy's.
    bool stuckAtProxy() const;
    // The proxy's host and port, as failures name it.
    QString proxyName() const;
    // The proxy's failure: `what` with "%1" for its host and port, "%2" for `detail`.
    std::exception_ptr failure(const LocalizedText& what, const QString& detail = {}) const;
    // The proxy answered 407 (`answer`, when it came as an HTTP answer): it wants credentials,
    // refuses those it was given, or wants them in a way other than Basic (NTLM, Negotiate),
    // which Torvane does not speak.
    std::exception_ptr credentialsFailure(const HttpResponseHead* answer = nullptr) const;
    // A SOCKS 5 proxy refused the credentials: Qt's socket offers the proxy only them when it has
    // some, and a proxy that takes none refuses that offer. True, once, when the way is then
    // taken without them (still through the proxy).
    bool takeSocksWithoutCredentials();

private:
    bool viaHttpProxy() const;

    ProxyWay m_way;
    QUrl m_url;
    // The way's credentials were left out for a SOCKS 5 proxy that refused them.
    bool m_credentialsDropped = false;
    // The connection reached the server, or the proxy put it through to the server.
    bool m_putThrough = false;
    // While the proxy is asked for a tunnel: its answer, as far as it has arrived.
    std::optional<HttpResponseParser> m_tunnelAnswer;
    QByteArray m_tunnelInput;
};

} // namespace torvane
