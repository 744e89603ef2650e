#pragma once

#include "net/http_request.h"
#include "net/http_response_parser.h"
#include "net/proxy_route.h"
#include "text/localized_text.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace torvane {

class HttpClient;

// The answer to one HttpRequest, read from a connection of its HttpClient. Redirects are
// followed (never from https to http, at most 50); a final status outside 200-299 fails the reply
// with HttpStatusError. The body is judged by its own framing: a body cut short, however it was
// framed, fails with HttpProtocolError, never ends as a success.
//
// Signals come from the event loop, never from inside send(). Delete the reply with deleteLater()
// (a LaterDeleted) when done; deleting an unfinished reply stops its transfer.
class HttpReply : public QObject {
    Q_OBJECT
public:
    ~HttpReply() override;

    // The address of the current hop: the request's, or where the redirects led.
    const QUrl& url() const { return m_url; }
    // The address asked for.
    const QUrl& requestedUrl() const { return m_request.url; }
    bool isFinished() const { return m_finished; }
    // Null when the reply finished whole (or has not finished yet).
    const std::exception_ptr& error() const { return m_error; }

    // The final head, once headReceived() has been emitted.
    const HttpResponseHead& head() const { return m_parser.head(); }
    bool hasHead() const { return m_headAccepted; }
    // The length the final head announces; HttpResponseParser::unknownLength when none.
    qint64 contentLength() const { return m_parser.contentLength(); }

    qint64 bytesAvailable() const { return m_unread.size(); }
    // The body bytes received and not yet discarded, valid until the next call on the reply or
    // the next turn of the event loop. Reading this way costs no allocation per chunk, which
    // counts for a transfer of gigabytes.
    QByteArrayView unread() const { return m_unread; }
    void discard(qint64 count);
    QByteArray readAll();

    // Stops the transfer: the reply finishes with a SocketError "Operation canceled" unless it
    // has finished already.
    void abort();

    // Returns once the reply has finished, whole or not; error() tells which. The waiter resumes
    // on a later turn of the event loop, never inside the call that finished the reply (an
    // abort() from the code that owns the waiter, or from its destructor).
    QCoro::Task<void> waitForFinished();

Q_SIGNALS:
    // The final answer's head arrived and is a success; its body follows.
    void headReceived();
    void readyRead();
    // Emitted once.
    void finished();
    // Emitted once, on the turn of the event loop after finished().
    void settled();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class HttpClient;
    HttpReply(HttpClient& client, HttpRequest request);

    void startHop();
    // Connects through the next of the ways the system names for the hop.
    void takeNextWay();
    // The proxy could not be reached at all (refused, not found, no answer to connect): the next
    // way is tried, if there is one. False when the failure stands.
    bool passOverUnreachableProxy();
    // Called by the client when a connection slot is free; `idle` is a kept-alive connection to
    // reuse, or null.
    void begin(QAbstractSocket* idle);
    void openSocket();
    void attachSocket(QAbstractSocket* socket);
    void sendRequest();
    // Reads the proxy's answer to CONNECT.
    void readTunnelAnswer();
    void pump();
    bool handleHead();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketClosed();
    void judgeClosedConnection();
    void retryOnNewConnection();
    // Drops the connection and sends the request again on a new one.
    void reconnect();
    void failTimedOut(bool pastDeadline);
    // `detail` fills the text's "%2".
    void failAtProxy(const LocalizedText& what, const QString& detail = {});
    // A reader that is behind holds the connection back.
    bool heldBack() const;
    void noteActivity();
    void releaseConnection(bool reusable);
    // Gives back the connection or the place in the queue, whichever the reply holds.
    void leaveClient();
    void finishWhole();
    void fail(std::exception_ptr error);
    void failHere(const LocalizedText& what);
    void finish();
    QString describe(const QString& what) const;

    QPointer<HttpClient> m_client;
    HttpRequest m_request;
    QUrl m_url;
    QString m_slotKey;
    // How the current hop reaches its server, by a way the system names once per hop, and the
    // ways left to try when that proxy cannot be reached.
    ProxyRoute m_route;
    QList<ProxyWay> m_ways;
    QAbstractSocket* m_socket = nullptr;
    HttpResponseParser m_parser;
    QByteArray m_input;
    QByteArray m_unread;
    QString m_tlsError;
    // The host whose certificate TLS refused, and whether for its authority.
    QString m_tlsPeer;
    bool m_untrustedAuthority = false;
    QElapsedTimer m_sinceActivity;
    int m_quietTimer = 0;
    int m_deadlineTimer = 0;
    int m_redirects = 0;
    bool m_holdsSlot = false;
    bool m_reused = false;
    // The connection reached the server or the proxy.
    bool m_connected = false;
    bool m_retried = false;
    bool m_socketClosed = false;
    bool m_headAccepted = false;
    bool m_pumping = false;
    bool m_finished = false;
    bool m_settled = false;
    std::exception_ptr m_error;
};

} // namespace torvane
