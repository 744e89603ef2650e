#include "net/proxy_route.h"

#include "net/basic_credentials.h"
#include "net/errors.h"
#include "text/localized_texts.h"

#include <QSslSocket>

#include <utility>

namespace torvane {

namespace {

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// The authentication schemes a 407 offers, as its Proxy-Authenticate fields name them
// ("Basic realm=\"x\", NTLM": Basic and NTLM).
QStringList authenticationSchemes(const HttpResponseHead& answer) {
    QStringList schemes;
    for (const auto& [name, value] : answer.fields) {
        if (name.compare("Proxy-Authenticate", Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& part : value.split(',')) {
            const QByteArray word = part.trimmed().split(' ').constFirst();
            // A parameter of the scheme before it (realm="x"), not a scheme.
            if (!word.isEmpty() && !word.contains('=')) {
                schemes.append(QString::fromLatin1(word));
            }
        }
    }
    schemes.removeDuplicates();
    return schemes;
}

} // namespace

ProxyRoute::ProxyRoute(ProxyWay way, QUrl url)
    : m_way(std::move(way))
    , m_url(std::move(url)) {}

std::exception_ptr ProxyRoute::refusal() const {
    const LocalizedText* why = m_way.refusal;
    if (!why && m_way.tls && isHttps(m_url)) {
        why = &texts::proxyOverTlsForHttps;
    }
    if (!why) {
        return nullptr;
    }
    return std::make_exception_ptr(
        ProxyError(*why, m_way.written, m_url.toDisplayString(), m_way.source));
}

bool ProxyRoute::speaksTls() const {
    return isHttps(m_url) || m_way.tls;
}

bool ProxyRoute::viaHttpProxy() const {
    return m_way.proxy.type() == QNetworkProxy::HttpProxy ||
           m_way.proxy.type() == QNetworkProxy::HttpCachingProxy;
}

bool ProxyRoute::forwardsRequests() const {
    return viaHttpProxy() && !isHttps(m_url);
}

void ProxyRoute::begin(bool reused) {
    m_tunnelAnswer.reset();
    m_tunnelInput.clear();
    // A kept-alive tunnel or SOCKS connection is put through already; a proxy asked for plain
    // http puts each request through.
    m_putThrough = reused && !forwardsRequests();
}

void ProxyRoute::open(QAbstractSocket& socket) {
    const bool tls = speaksTls();
    if (viaHttpProxy()) {
        // Plain http goes to the proxy itself, which is asked for the whole address; https asks
        // it for a tunnel to the server first, on a connection of Torvane's own (Qt's sends the
        // proxy's credentials only once the proxy has refused a first try).
        socket.setProxy(QNetworkProxy::NoProxy);
        if (isHttps(m_url)) {
            m_tunnelAnswer.emplace(true);
            // The certificate must name the server, not the proxy the connection goes to.
            static_cast<QSslSocket&>(socket).setPeerVerifyName(m_url.host());
        } else if (tls) {
            // The proxy itself speaks TLS, its certificate naming it.
            static_cast<QSslSocket&>(socket).connectToHostEncrypted(m_way.proxy.hostName(),
                                                                    m_way.proxy.port());
            return;
        }
        socket.connectToHost(m_way.proxy.hostName(), m_way.proxy.port());
        return;
    }
    socket.setProxy(m_way.proxy.type() == QNetworkProxy::Socks5Proxy
                        ? m_way.proxy
                        : QNetworkProxy(QNetworkProxy::NoProxy));
    const QString host = m_url.host();
    const auto port = static_cast<quint16>(m_url.port(tls ? 443 : 80));
    if (tls) {
        static_cast<QSslSocket&>(socket).connectToHostEncrypted(host, port);
    } else {
        socket.connectToHost(host, port);
    }
}

ProxyRoute::Next ProxyRoute::connected(QAbstractSocket& socket) {
    if (m_tunnelAnswer) {
        const QString host = m_url.host(QUrl::FullyEncoded);
        const QByteArray authority = (host.contains(u':') ? u'[' + host + u']' : host).toLatin1() +
                                     ':' + QByteArray::number(m_url.port(443));
        socket.write("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n" +
                     requestFields() + "\r\n");
        return Next::Wait;
    }
    // Directly, or through a SOCKS proxy that has put the connection through; an http one
    // answers for the server.
    m_putThrough = !viaHttpProxy();
    return speaksTls() ? Next::Wait : Next::SendRequest;
}

std::exception_ptr ProxyRoute::readTunnelAnswer(QAbstractSocket& socket, const QByteArray& received,
                                                bool closed) {
    m_tunnelInput += received;
    QByteArray none; // an answer to CONNECT ends with its head
    const HttpResponseParser::State state = m_tunnelAnswer->parse(m_tunnelInput, none);
    if (state == HttpResponseParser::State::ReadingHead) {
        return closed ? failure(texts::proxyBrokeOff) : nullptr;
    }
    if (state == HttpResponseParser::State::Failed) {
        return failure(texts::proxyBrokeOff);
    }
    const HttpResponseHead& head = m_tunnelAnswer->head();
    if (head.status == 407) {
        return credentialsFailure(&head);
    }
    if (head.status < 200 || head.status > 299) {
        return failure(
            texts::proxyAnswered,
            (QString::number(head.status) + u' ' + QString::fromLatin1(head.reason)).trimmed());
    }
    // A tunnel's answer has no body: one that announces a body, or calls itself a web page, is
    // the proxy's own page (a login page answered with 200).
    const QByteArray length = head.field("Content-Length").trimmed();
    if ((!length.isNull() && length != "0") || !head.field("Transfer-Encoding").isNull() ||
        head.field("Content-Type").trimmed().toLower().startsWith("text/html")) {
        return failure(texts::proxyAnsweredPage);
    }
    // The server speaks only once TLS begins: bytes before that are the proxy's, out of step.
    if (!m_tunnelInput.isEmpty() || closed) {
        return failure(texts::proxyBrokeOff);
    }
    m_tunnelAnswer.reset();
    m_putThrough = true;
    static_cast<QSslSocket&>(socket).startClientEncryption();
    return nullptr;
}

QByteArray ProxyRoute::requestFields() const {
    // Basic, from the first request on, as curl sends them: a proxy that wants credentials
    // would otherwise refuse every first try.
    if (m_way.proxy.user().isEmpty()) {
        return {};
    }
    return "Proxy-Authorization: " + basicCredentials(m_way.proxy.user(), m_way.proxy.password()) +
           "\r\n";
}

bool ProxyRoute::stuckAtProxy() const {
    return m_way.proxy.type() != QNetworkProxy::NoProxy && !m_putThrough;
}

QString ProxyRoute::proxyName() const {
    const QString host = m_way.proxy.hostName().contains(u':')
                             ? u'[' + m_way.proxy.hostName() + u']'
                             : m_way.proxy.hostName();
    return host + u':' + QString::number(m_way.proxy.port());
}

std::exception_ptr ProxyRoute::failure(const LocalizedText& what, const QString& detail) const {
    return std::make_exception_ptr(ProxyError(what, proxyName(), m_url.toDisplayString(), detail));
}

std::exception_ptr ProxyRoute::credentialsFailure(const HttpResponseHead* answer) const {
    if (answer) {
        const QStringList schemes = authenticationSchemes(*answer);
        if (!schemes.isEmpty() && !schemes.contains(QStringLiteral("Basic"), Qt::CaseInsensitive)) {
            return failure(texts::proxyWantsOtherAuthentication,
                           schemes.join(QStringLiteral(", ")));
        }
    }
    return failure(m_way.proxy.user().isEmpty() && !m_credentialsDropped
                       ? texts::proxyAsksForCredentials
                       : texts::proxyRefusesCredentials);
}

bool ProxyRoute::takeSocksWithoutCredentials() {
    if (m_way.proxy.type() != QNetworkProxy::Socks5Proxy || m_way.proxy.user().isEmpty()) {
        return false;
    }
    m_way.proxy.setUser({});
    m_way.proxy.setPassword({});
    m_credentialsDropped = true;
    return true;
}

} // namespace torvane
