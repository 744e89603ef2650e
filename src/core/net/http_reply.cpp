#include "net/http_reply.h"

#include "net/basic_credentials.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "text/localized_texts.h"

#include <QSslSocket>
#include <QTimerEvent>
#include <qcoro/qcorosignal.h>

#include <utility>

namespace torvane {

namespace {

// The largest slice read from a connection at once.
constexpr qint64 readChunkBytes = 256 * 1024;
// As many as Qt follows by default.
constexpr int maxRedirects = 50;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Where a redirect's Location leads from `from`. A byte a URL cannot hold as it is (a raw byte of
// a Latin-1 server, a blank) is asked for as its own %XX, not read as UTF-8. A user name and
// password the Location names are dropped: credentials never come from a server's redirect.
QUrl redirectTarget(const QUrl& from, const QByteArray& location) {
    QByteArray escaped;
    escaped.reserve(location.size());
    for (const char c : location) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f) {
            escaped.append(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            escaped.append('%').append(digits[byte >> 4]).append(digits[byte & 0xf]);
        }
    }
    QUrl reference = QUrl::fromEncoded(escaped);
    if (!reference.userInfo().isEmpty()) {
        reference.setUserInfo({});
    }
    return from.resolved(reference);
}

// The certificate chain ends at an authority the PC does not know: the company's own, most often.
bool signedByUnknownAuthority(const QSslError& error) {
    switch (error.error()) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpReply::HttpReply(HttpClient& client, HttpRequest request)
    : m_client(&client)
    , m_request(std::move(request))
    , m_url(m_request.url)
    , m_parser(m_request.method == "HEAD") {}

HttpReply::~HttpReply() {
    if (!m_finished) {
        m_finished = true;
        leaveClient();
    }
}

void HttpReply::discard(qint64 count) {
    if (count >= m_unread.size()) {
        // Keeps the buffer's room for the next chunks.
        m_unread.resize(0);
    } else {
        m_unread.remove(0, count);
    }
    // Reading may have paused while the reader was behind.
    if (!m_finished && m_socket && count > 0) {
        QMetaObject::invokeMethod(this, &HttpReply::pump, Qt::QueuedConnection);
    }
}

QByteArray HttpReply::readAll() {
    QByteArray bytes;
    bytes.swap(m_unread);
    return bytes;
}

void HttpReply::abort() {
    if (!m_finished) {
        failHere(texts::operationCancelled);
    }
}

QCoro::Task<void> HttpReply::waitForFinished() {
    if (!m_settled) {
        auto settling = qCoro(this, &HttpReply::settled);
        co_await settling;
    }
}

void HttpReply::startHop() {
    if (m_finished) {
        return;
    }
    const QString scheme = m_url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        m_url.host().isEmpty()) {
        fail(std::make_exception_ptr(HttpProtocolError(describe(texts::notAnHttpAddress.english),
                                                       describe(texts::notAnHttpAddress.french))));
        return;
    }
    if (!m_client) {
        failHere(texts::operationCancelled);
        return;
    }
    m_ways = m_client->proxiesFor(m_url);
    takeNextWay();
}

void HttpReply::takeNextWay() {
    // Silence while waiting for a connection is no time-out: the clock starts on the wire.
    if (m_quietTimer != 0) {
        killTimer(m_quietTimer);
        m_quietTimer = 0;
    }
    m_route = ProxyRoute(m_ways.takeFirst(), m_url);
    m_slotKey = m_client->routeKey(m_url, m_route.way());
    if (std::exception_ptr refusal = m_route.refusal()) {
        fail(std::move(refusal));
        return;
    }
    m_client->acquire(m_slotKey, this);
}

bool HttpReply::passOverUnreachableProxy() {
    if (!m_route.stuckAtProxy() || m_connected || !m_client) {
        return false;
    }
    m_client->markUnreachable(m_route.way());
    if (m_ways.isEmpty()) {
        return false;
    }
    releaseConnection(false);
    takeNextWay();
    return true;
}

void HttpReply::begin(QAbstractSocket* idle) {
    m_holdsSlot = true;
    m_parser = HttpResponseParser(m_request.method == "HEAD");
    m_route.begin(idle != nullptr);
    m_input.clear();
    m_socketClosed = false;
    m_tlsError.clear();
    m_untrustedAuthority = false;
    // The clocks run from the moment the request is on the wire.
    m_sinceActivity.start();
    if (m_quietTimer == 0) {
        m_quietTimer = startTimer(m_request.inactivityTimeout);
    }
    if (m_deadlineTimer == 0 && m_request.deadline.count() > 0) {
        m_deadlineTimer = startTimer(m_request.deadline);
    }
    m_connected = idle != nullptr;
    if (idle) {
        m_reused = true;
        idle->setParent(this);
        attachSocket(idle);
        sendRequest();
        return;
    }
    m_reused = false;
    openSocket();
}

void HttpReply::openSocket() {
    QAbstractSocket* socket = nullptr;
    if (m_route.speaksTls()) {
        auto* ssl = new QSslSocket(this);
        connect(ssl, &QSslSocket::encrypted, this, [this] {
            noteActivity();
            sendRequest();
        });
        connect(ssl, &QSslSocket::sslErrors, this, [this, ssl](const QList<QSslError>& errors) {
            if (!errors.isEmpty()) {
                m_tlsError = errors.front().errorString();
                m_tlsPeer =
                    ssl->peerVerifyName().isEmpty() ? ssl->peerName() : ssl->peerVerifyName();
                m_untrustedAuthority = signedByUnknownAuthority(errors.front());
            }
        });
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
    }
    connect(socket, &QAbstractSocket::connected, this, [this] {
        m_connected = true;
        noteActivity();
        if (m_route.connected(*m_socket) == ProxyRoute::Next::SendRequest) {
            sendRequest();
        }
    });
    // Bounded, so that a reader slower than the network holds the server back.
    socket->setReadBufferSize(std::max<qint64>(m_request.readBufferSize, 4 * readChunkBytes));
    attachSocket(socket);
    m_route.open(*socket);
}

void HttpReply::attachSocket(QAbstractSocket* socket) {
    m_socket = socket;
    connect(socket, &QAbstractSocket::readyRead, this, &HttpReply::pump);
    connect(socket, &QAbstractSocket::bytesWritten, this, &HttpReply::noteActivity);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpReply::onSocketError);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpReply::onSocketClosed);
}

void HttpReply::sendRequest() {
    QByteArray target;
    if (m_route.forwardsRequests()) {
        target = m_url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    } else {
        target = m_url.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty()) {
            target = "/";
        }
        if (m_url.hasQuery()) {
            target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
        }
    }
    QByteArray head = m_request.method + ' ' + target + " HTTP/1.1\r\nHost: " +
                      m_url.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toLatin1() +
                      "\r\nAccept: */*\r\n"
                      // The bytes the server holds, never a coding of them.
                      "Accept-Encoding: identity\r\n"
                      "Connection: keep-alive\r\n";
    if (m_request.rangeFrom) {
        head += "Range: bytes=" + QByteArray::number(*m_request.rangeFrom) + "-\r\n";
        if (!m_request.ifRange.isEmpty()) {
            head += "If-Range: " + m_request.ifRange + "\r\n";
        }
    }
    if (!m_url.userName().isEmpty()) {
        head += "Authorization: " +
                basicCredentials(m_url.userName(QUrl::FullyDecoded),
                                 m_url.password(QUrl::FullyDecoded)) +
                "\r\n";
    }
    if (m_route.forwardsRequests()) {
        head += m_route.requestFields();
    }
    m_socket->write(head + "\r\n");
}

void HttpReply::readTunnelAnswer() {
    const QByteArray received = m_socket->readAll();
    if (!received.isEmpty()) {
        noteActivity();
    }
    if (std::exception_ptr failure =
            m_route.readTunnelAnswer(*m_socket, received, m_socketClosed)) {
        fail(std::move(failure));
    }
}

void HttpReply::pump() {
    if (m_finished || !m_socket || m_pumping) {
        return;
    }
    if (m_route.awaitsTunnel()) {
        readTunnelAnswer();
        return;
    }
    const QPointer<HttpReply> self(this);
    m_pumping = true;
    bool received = false;
    for (;;) {
        if (heldBack()) {
            break;
        }
        // Read into the input's own room: no buffer is allocated per chunk.
        const qsizetype kept = m_input.size();
        m_input.resize(kept + readChunkBytes);
        const qint64 read = m_socket->read(m_input.data() + kept, readChunkBytes);
        m_input.resize(kept + std::max<qint64>(read, 0));
        if (read <= 0 && kept == 0) {
            break;
        }
        if (read > 0) {
            noteActivity();
        }
        const bool hadHead = m_parser.state() != HttpResponseParser::State::ReadingHead;
        const qsizetype before = m_unread.size();
        const HttpResponseParser::State state = m_parser.parse(m_input, m_unread);
        received = received || m_unread.size() > before;
        if (state == HttpResponseParser::State::Failed) {
            m_pumping = false;
            // Bytes that are no answer at all, first on a kept-alive connection, are what an
            // earlier answer left there (a HEAD answered with a body): the request goes once more
            // on a new connection.
            if (m_reused && !m_retried && !m_parser.answerBegan()) {
                retryOnNewConnection();
                return;
            }
            fail(std::make_exception_ptr(HttpProtocolError(
                describe(m_parser.error()), describe(m_parser.error(Language::French)))));
            return;
        }
        if (!hadHead && state != HttpResponseParser::State::ReadingHead) {
            m_pumping = false;
            if (!handleHead() || !self) {
                return;
            }
            m_pumping = true;
        }
        if (m_request.maxBodyBytes != HttpRequest::noLimit &&
            m_parser.bodyReceived() > m_request.maxBodyBytes) {
            m_pumping = false;
            fail(std::make_exception_ptr(TooLargeError(
                texts::answerTooLarge, m_url.toDisplayString(), m_request.maxBodyBytes)));
            return;
        }
        if (state == HttpResponseParser::State::Complete) {
            m_pumping = false;
            if (received) {
                Q_EMIT readyRead();
                if (!self || m_finished) {
                    return;
                }
            }
            finishWhole();
            return;
        }
        if (read <= 0) {
            break; // what is left of the input waits for more bytes
        }
    }
    m_pumping = false;
    if (received) {
        Q_EMIT readyRead();
        if (!self || m_finished) {
            return;
        }
    }
    if (m_socketClosed && m_socket && m_socket->bytesAvailable() == 0) {
        judgeClosedConnection();
    }
}

// Acts on the final head: follows a redirect, refuses a failure status. False when the reply
// goes no further with this answer.
bool HttpReply::handleHead() {
    const HttpResponseHead& head = m_parser.head();
    // Plain http through a proxy: the proxy answers for the server, unless it wants credentials.
    if (head.status == 407 && m_route.stuckAtProxy()) {
        fail(m_route.credentialsFailure(&head));
        return false;
    }
    m_route.answered();
    const QByteArray location = head.field("Location");
    if (isRedirect(head.status) && !location.isNull()) {
        const QUrl from = m_url;
        const QUrl to = redirectTarget(from, location);
        if (m_redirects >= maxRedirects) {
            fail(std::make_exception_ptr(RedirectError(
                texts::tooManyRedirects, from.toDisplayString(), to.toDisplayString())));
            return false;
        }
        const QString scheme = to.scheme().toLower();
        if (scheme != QLatin1String("https") &&
            (isHttps(from) || scheme != QLatin1String("http"))) {
            fail(std::make_exception_ptr(RedirectError(
                texts::insecureRedirect, from.toDisplayString(), to.toDisplayString())));
            return false;
        }
        ++m_redirects;
        m_unread.clear();
        releaseConnection(false);
        m_url = to;
        startHop();
        return false;
    }
    const int status = head.status;
    if (status < 200 || status > 299) {
        QString what = QString::number(status);
        if (!head.reason.isEmpty()) {
            what += u' ' + QString::fromLatin1(head.reason);
        }
        // A proxy asked for the whole address answers for the server: its own refusals come
        // as statuses too, so the proxy is named beside the address.
        fail(std::make_exception_ptr(
            m_route.forwardsRequests()
                ? HttpStatusError(status, texts::httpStatusThroughProxy, what,
                                  m_url.toDisplayString(), m_route.proxyName())
                : HttpStatusError(status, texts::httpStatus, what, m_url.toDisplayString())));
        return false;
    }
    if (m_request.wholeFile && status != 200 && !(m_request.rangeFrom && status == 206)) {
        const QString what =
            (QString::number(status) + u' ' + QString::fromLatin1(head.reason)).trimmed();
        fail(std::make_exception_ptr(
            HttpProtocolError(describe(texts::statusNotWholeFile.english.arg(what)),
                              describe(texts::statusNotWholeFile.french.arg(what)))));
        return false;
    }
    m_headAccepted = true;
    const QPointer<HttpReply> self(this);
    Q_EMIT headReceived();
    return self && !m_finished;
}

void HttpReply::onSocketError(QAbstractSocket::SocketError error) {
    if (m_finished) {
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError) {
        m_socketClosed = true;
        pump();
        return;
    }
    switch (error) {
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
        if (passOverUnreachableProxy()) {
            return;
        }
        break;
    default:
        break;
    }
    switch (error) {
    case QAbstractSocket::ProxyConnectionRefusedError:
        failAtProxy(texts::proxyRefused);
        return;
    case QAbstractSocket::ProxyNotFoundError:
        failAtProxy(texts::proxyNotFound);
        return;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        failAtProxy(texts::proxySilent);
        return;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        if (m_route.takeSocksWithoutCredentials()) {
            reconnect();
            return;
        }
        fail(m_route.credentialsFailure());
        return;
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyProtocolError:
        failAtProxy(texts::proxyBrokeOff);
        return;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::UnsupportedSocketOperationError:
    case QAbstractSocket::NetworkError:
        // A SOCKS proxy tells so when the server behind it cannot be reached, or its rules or
        // commands refuse it: its answer is no sign that the PC is off the network.
        if (m_route.stuckAtProxy() && m_route.way().proxy.type() == QNetworkProxy::Socks5Proxy) {
            failAtProxy(texts::proxyAnswered, m_socket->errorString());
            return;
        }
        if (m_route.stuckAtProxy() && (error == QAbstractSocket::ConnectionRefusedError ||
                                       error == QAbstractSocket::HostNotFoundError)) {
            failAtProxy(error == QAbstractSocket::HostNotFoundError ? texts::proxyNotFound
                                                                    : texts::proxyRefused);
            return;
        }
        break;
    default:
        break;
    }
    const QString text = !m_tlsError.isEmpty() ? m_tlsError : m_socket->errorString();
    switch (error) {
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        // TLS with a proxy spoken to over TLS is with the proxy, not the server.
        if (m_route.way().tls && m_route.stuckAtProxy()) {
            if (m_untrustedAuthority) {
                fail(std::make_exception_ptr(TlsError(texts::certificateOfProxyNotTrusted,
                                                      m_route.proxyName(), m_tlsError)));
                return;
            }
            failAtProxy(texts::proxyOverTlsFailed, text);
            return;
        }
        if (m_untrustedAuthority) {
            fail(std::make_exception_ptr(
                TlsError(texts::certificateAuthorityNotTrusted, m_tlsPeer, m_tlsError)));
            return;
        }
        fail(std::make_exception_ptr(
            TlsError(describe(texts::secureConnectionFailed.english.arg(text)),
                     describe(texts::secureConnectionFailed.french.arg(text)))));
        return;
    default:
        break;
    }
    // A kept-alive connection the server closed as the request went out: the request never
    // reached it, so it goes once more on a new connection.
    if (m_reused && !m_retried && !m_parser.receivedAnything()) {
        retryOnNewConnection();
        return;
    }
    if (m_parser.receivedAnything()) {
        fail(std::make_exception_ptr(
            HttpProtocolError(texts::connectionLostWhileReceiving, text, m_url.toDisplayString())));
        return;
    }
    // Without a route or a name for the server, the PC itself may be off the network; anything
    // else is this server's.
    SocketError failure(describe(text));
    if (error == QAbstractSocket::HostNotFoundError || error == QAbstractSocket::NetworkError) {
        failure = std::move(failure).offline();
    } else if (error == QAbstractSocket::ConnectionRefusedError) {
        failure = std::move(failure).refused();
    }
    fail(std::make_exception_ptr(std::move(failure)));
}

void HttpReply::onSocketClosed() {
    if (m_finished || !m_socket) {
        return;
    }
    m_socketClosed = true;
    // What the connection delivered before it closed is read first; the verdict waits for that.
    if (!m_pumping) {
        pump();
    }
}

// The connection closed and everything it delivered has been read.
void HttpReply::judgeClosedConnection() {
    // A kept-alive connection the server closed as the request went out: the request never
    // reached it, so it goes once more on a new connection.
    if (!m_parser.receivedAnything() && m_reused && !m_retried) {
        retryOnNewConnection();
        return;
    }
    const HttpResponseParser::State state = m_parser.endOfInput();
    if (state == HttpResponseParser::State::Complete) {
        finishWhole();
        return;
    }
    if (!m_parser.receivedAnything()) {
        if (m_route.stuckAtProxy()) {
            failAtProxy(texts::proxyBrokeOff);
            return;
        }
        fail(std::make_exception_ptr(
            SocketError(describe(m_parser.error()), describe(m_parser.error(Language::French)))));
        return;
    }
    fail(std::make_exception_ptr(
        HttpProtocolError(describe(m_parser.error()), describe(m_parser.error(Language::French)))));
}

void HttpReply::retryOnNewConnection() {
    m_retried = true;
    reconnect();
}

void HttpReply::reconnect() {
    QAbstractSocket* old = m_socket;
    m_socket = nullptr;
    old->disconnect(this);
    old->abort();
    old->deleteLater();
    begin(nullptr);
}

void HttpReply::failAtProxy(const LocalizedText& what, const QString& detail) {
    fail(m_route.failure(what, detail));
}

void HttpReply::failTimedOut(bool pastDeadline) {
    if (!pastDeadline && passOverUnreachableProxy()) {
        return;
    }
    if (!pastDeadline && m_route.stuckAtProxy()) {
        failAtProxy(texts::proxySilent);
        return;
    }
    if (pastDeadline) {
        fail(std::make_exception_ptr(SocketError(
            texts::answerTooLate, m_url.toDisplayString(),
            QString::number(std::chrono::duration<double>(m_request.deadline).count()))));
        return;
    }
    fail(std::make_exception_ptr(SocketError(describe(texts::connectionTimedOut.english),
                                             describe(texts::connectionTimedOut.french))
                                     .silent()));
}

bool HttpReply::heldBack() const {
    return m_request.readBufferSize != HttpRequest::noLimit && m_headAccepted &&
           m_unread.size() >= m_request.readBufferSize;
}

void HttpReply::noteActivity() {
    m_sinceActivity.restart();
}

void HttpReply::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_deadlineTimer) {
        failTimedOut(true);
        return;
    }
    if (event->timerId() != m_quietTimer) {
        QObject::timerEvent(event);
        return;
    }
    const std::chrono::milliseconds quiet(m_sinceActivity.elapsed());
    // A reader that is behind keeps the connection quiet on purpose.
    const bool waitingForReader = heldBack();
    if (quiet < m_request.inactivityTimeout || waitingForReader) {
        killTimer(m_quietTimer);
        m_quietTimer = startTimer(waitingForReader ? m_request.inactivityTimeout
                                                   : m_request.inactivityTimeout - quiet);
        return;
    }
    failTimedOut(false);
}

void HttpReply::releaseConnection(bool reusable) {
    QAbstractSocket* socket = std::exchange(m_socket, nullptr);
    if (socket) {
        socket->disconnect(this);
    }
    // Only a connection that goes back to the client is kept; the client gives it its next use.
    const bool keep = socket && reusable && m_holdsSlot && m_client;
    if (socket && !keep) {
        socket->abort();
        socket->deleteLater();
    }
    if (m_holdsSlot && m_client) {
        m_client->release(m_slotKey, keep ? socket : nullptr);
    }
    m_holdsSlot = false;
}

void HttpReply::leaveClient() {
    const bool waitingForSlot = !m_holdsSlot;
    releaseConnection(false);
    if (m_client && waitingForSlot) {
        m_client->forget(m_slotKey, this);
    }
}

void HttpReply::finishWhole() {
    const bool reusable = m_parser.keepAlive() && m_input.isEmpty() && !m_socketClosed &&
                          m_socket && m_socket->bytesAvailable() == 0 &&
                          m_socket->state() == QAbstractSocket::ConnectedState;
    releaseConnection(reusable);
    finish();
}

void HttpReply::fail(std::exception_ptr error) {
    if (m_finished) {
        return;
    }
    m_error = std::move(error);
    leaveClient();
    finish();
}

void HttpReply::failHere(const LocalizedText& what) {
    fail(std::make_exception_ptr(SocketError(describe(what.english), describe(what.french))));
}

void HttpReply::finish() {
    m_finished = true;
    for (int* timer : {&m_quietTimer, &m_deadlineTimer}) {
        if (*timer != 0) {
            killTimer(*timer);
            *timer = 0;
        }
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settled = true;
            Q_EMIT settled();
        },
        Qt::QueuedConnection);
    Q_EMIT finished();
}

QString HttpReply::describe(const QString& what) const {
    return what + QStringLiteral(" (") + m_url.toDisplayString() + u')';
}

} // namespace torvane
