#include "test_http_server.h"

#include "test_certificates.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr qint64 chunkSize = 64 * 1024;

QByteArray reasonFor(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 101:
        return "Switching Protocols";
    case 102:
        return "Processing";
    case 103:
        return "Early Hints";
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 300:
        return "Multiple Choices";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Answers of these statuses end with their head, whatever the request.
bool hasNoBody(int status) {
    return status == 204 || status == 304;
}

// The value of the first request field of that name, trimmed; null when there is none.
QByteArray fieldValue(const QList<QByteArray>& fields, QByteArrayView name) {
    for (const QByteArray& field : fields) {
        const qsizetype colon = field.indexOf(':');
        if (colon >= 0 &&
            QByteArrayView(field).first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            const QByteArray value = field.sliced(colon + 1).trimmed();
            return value.isNull() ? QByteArray("") : value;
        }
    }
    return {};
}

// N of a "bytes=N-" range; nothing for any other form.
std::optional<qint64> rangeStart(const QByteArray& range) {
    if (!range.startsWith("bytes=") || !range.endsWith('-')) {
        return std::nullopt;
    }
    const QByteArray digits = range.sliced(6, range.size() - 7);
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 start = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(start) : std::nullopt;
}

} // namespace

// One client connection: reads requests one after another and streams each answer in chunks,
// writing more only once the socket has sent what it had.
class TestHttpServer::Connection : public QObject {
public:
    Connection(TestHttpServer& server, QTcpSocket* socket)
        : QObject(socket)
        , m_server(server)
        , m_socket(socket)
        , m_inFlight(server.m_inFlight) {
        // A head goes out with the first body bytes, but the body's later pieces and the heads of
        // bodiless answers are small writes of their own: without this, Nagle's algorithm and the
        // client's delayed acknowledgement hold them back 40 ms.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::pump);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request whose client has gone is over, whenever the socket itself goes.
        connect(socket, &QTcpSocket::disconnected, this, [this] { setAnswering(false); });
    }

    ~Connection() override { setAnswering(false); }

    // Once the server has stopped listening: closes an idle connection now, a busy one once its
    // answer is sent.
    void closeWhenIdle() {
        if (!m_answering && !m_delaying && !m_upstream) {
            m_socket->disconnectFromHost();
        }
    }

private:
    void setAnswering(bool answering) {
        if (answering != m_counted) {
            m_counted = answering;
            m_inFlight->now += answering ? 1 : -1;
            m_inFlight->most = std::max(m_inFlight->most, m_inFlight->now);
        }
    }

    void onReadyRead() {
        m_buffer += m_socket->readAll();
        if (m_tunnelOpen) {
            m_upstream->write(std::exchange(m_buffer, {}));
            return;
        }
        if (!m_answering && !m_delaying && !m_upstream) {
            handleNext();
        }
    }

    void handleNext() {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = head.split('\r').first().split(' ');
        if (requestLine.size() < 2) {
            m_socket->disconnectFromHost();
            return;
        }
        m_method = requestLine[0];
        QByteArray target = requestLine[1];
        m_server.m_requestTargets.append(target);
        // A client that takes the server for its proxy asks for the whole address, or for a
        // tunnel to a host and port.
        m_toProxy = m_method == "CONNECT" || target.startsWith("http://");
        if (m_toProxy) {
            m_server.m_proxiedRequests += 1;
        }
        if (target.startsWith("http://")) {
            const qsizetype pathStart = target.indexOf('/', 7);
            target = pathStart < 0 ? QByteArray("/") : target.mid(pathStart);
        }
        if (const qsizetype query = target.indexOf('?'); query >= 0) {
            target.truncate(query);
        }
        m_path = m_method == "CONNECT" ? QString::fromLatin1(target)
                                       : QUrl::fromPercentEncoding(target.mid(1));
        const QString key = QString::fromLatin1(m_method) + QLatin1Char(' ') + m_path;
        m_server.m_counts[key] += 1;
        m_server.m_requestLog.append(key);
        setAnswering(true);
        QList<QByteArray> fields = head.split('\n').mid(1);
        for (QByteArray& field : fields) {
            if (field.endsWith('\r')) {
                field.chop(1);
            }
        }
        m_server.m_requestHeaders.insert(key, fields);
        m_fields = fields;
        if (m_server.m_requestHook) {
            // A copy: the hook may replace itself.
            const auto hook = m_server.m_requestHook;
            hook(m_method, m_path, m_server.m_counts.value(key));
        }

        m_fault = {};
        for (const Fault& fault : m_server.m_faults.value(m_path)) {
            if (fault.method.isEmpty() || fault.method == m_method) {
                m_fault = fault;
                break;
            }
        }
        m_breakAt = -1;
        if (m_method == "GET" && !m_fault.breakAfterBytes.isEmpty()) {
            const int k = m_server.m_breakCounts[m_path]++;
            if (k < m_fault.breakAfterBytes.size()) {
                m_breakAt = m_fault.breakAfterBytes[k];
            }
        }
        m_cutAt = m_fault.dropAfterBytes;
        if (m_breakAt >= 0 && (m_cutAt < 0 || m_breakAt < m_cutAt)) {
            m_cutAt = m_breakAt;
        }
        m_offset = 0;
        m_sent = 0;
        m_encodedSent = 0;
        m_bodyless = m_method == "HEAD" && !m_fault.headBodyAfterMs;
        m_holdingBody = false;
        m_chunkedAnswer = false;
        for (const int status : m_fault.interimStatuses) {
            m_pendingHead += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonFor(status) +
                             "\r\n" + (status == 103 ? "Link: </style.css>; rel=preload\r\n" : "") +
                             "\r\n";
        }
        if (m_fault.delayMs > 0) {
            // The interim heads tell the client to wait for the answer.
            m_delaying = true;
            send({});
            QTimer::singleShot(m_fault.delayMs, this, [this] {
                m_delaying = false;
                answer();
            });
        } else {
            answer();
        }
    }

    void answer() {
        m_answering = true;
        if (m_fault.resetConnection) {
            // Over for the server at once: the client may try again before this socket goes.
            setAnswering(false);
            m_socket->abort();
            return;
        }
        if (m_toProxy && !m_server.m_proxyCredentials.isEmpty() &&
            fieldValue(m_fields, "Proxy-Authorization") != m_server.m_proxyCredentials) {
            writeHead(407, 0, "text/plain", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n");
            return finishAnswer();
        }
        if (m_method == "CONNECT") {
            openTunnel();
            return;
        }
        if (m_fault.redirectTo || m_fault.location) {
            const QByteArray location =
                m_fault.location
                    ? *m_fault.location
                    : m_server.baseUrl().resolved(QUrl(*m_fault.redirectTo)).toEncoded();
            writeHead(m_fault.redirectStatus, 0, "text/plain", "Location: " + location + "\r\n");
            return finishAnswer();
        }

        const auto found = m_server.m_resources.constFind(m_path);
        std::optional<Resource> resource;
        if (found != m_server.m_resources.constEnd()) {
            resource = *found;
        } else if (m_server.m_pageGenerator) {
            if (const std::optional<QString> page = m_server.m_pageGenerator(m_path)) {
                resource = Resource{page->toUtf8(), -1, "text/html; charset=utf-8"};
            }
        }
        int status = m_fault.status != 0 ? m_fault.status : (resource ? 200 : 404);
        if (status != 200 || !resource) {
            m_resource = m_fault.statusBody
                             ? Resource{*m_fault.statusBody, -1, "application/octet-stream"}
                             : Resource{reasonFor(status), -1, "text/plain"};
        } else {
            m_resource = std::move(*resource);
        }
        // The fields of an answer that is the resource, and the range it serves.
        QByteArray extra;
        if (status == 200 && resource) {
            const Validators validators = m_server.m_validators.value(m_path);
            extra = "Accept-Ranges: " + QByteArray(m_fault.acceptRangesNone ? "none" : "bytes") +
                    "\r\n";
            if (!validators.etag.isEmpty()) {
                extra += "ETag: " + validators.etag + "\r\n";
            }
            if (!validators.lastModified.isEmpty()) {
                extra += "Last-Modified: " + validators.lastModified + "\r\n";
            }
            if (!validators.date.isEmpty()) {
                extra += "Date: " + validators.date + "\r\n";
            }
            const std::optional<qint64> start = m_method == "GET" && !m_fault.ignoreRanges
                                                    ? rangeStart(fieldValue(m_fields, "Range"))
                                                    : std::nullopt;
            const QByteArray ifRange = fieldValue(m_fields, "If-Range");
            const bool sameResource =
                ifRange.isNull() || (!validators.etag.isEmpty() && ifRange == validators.etag) ||
                (!validators.lastModified.isEmpty() && ifRange == validators.lastModified);
            if (start && sameResource) {
                const qint64 size = m_resource.size();
                if (*start >= size) {
                    writeHead(416, 0, "text/plain",
                              "Content-Range: bytes */" + QByteArray::number(size) + "\r\n");
                    return finishAnswer();
                }
                status = m_fault.rangeStatus;
                m_offset = *start;
                if (!m_fault.noContentRange) {
                    extra += "Content-Range: bytes " +
                             QByteArray::number(m_offset + m_fault.contentRangeShift) + '-' +
                             QByteArray::number(size - 1) + '/' +
                             QByteArray::number(m_fault.contentRangeTotal.value_or(size)) + "\r\n";
                }
            }
        }
        m_bodyless = m_bodyless || hasNoBody(status);
        const qint64 bodySize = m_resource.size() - m_offset;
        m_length = m_bodyless ? 0 : bodySize;
        const qint64 announced = m_fault.contentLength.value_or(bodySize);
        if (hasNoBody(status)) {
            // Neither a length nor chunks: the head is the whole answer.
            if (m_fault.noContentLength) {
                extra += "Connection: close\r\n";
            }
        } else if (m_fault.chunked) {
            extra += "Transfer-Encoding: chunked\r\n";
            m_chunkedAnswer = true;
        } else if (m_fault.noContentLength) {
            extra += "Connection: close\r\n";
        } else {
            extra += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        }
        writeHead(status, -1, m_resource.contentType, extra);
        if (m_method == "HEAD" && m_fault.headBodyAfterMs.value_or(0) > 0) {
            // The head goes alone; the body follows once the client has it.
            send({});
            m_holdingBody = true;
            QTimer::singleShot(*m_fault.headBodyAfterMs, this, [this] {
                m_holdingBody = false;
                pump();
            });
            return;
        }
        pump();
    }

    // Connects to the port CONNECT names, on 127.0.0.1 whatever the host, and once connected
    // relays bytes both ways until either side closes.
    void openTunnel() {
        bool isPort = false;
        const quint16 port = m_path.section(u':', -1).toUShort(&isPort);
        if (m_fault.status != 0 || !isPort) {
            const QByteArray body =
                isPort ? m_fault.statusBody.value_or(QByteArray()) : QByteArray();
            writeHead(isPort ? m_fault.status : 400, body.size(),
                      body.isEmpty() ? "text/plain" : "text/html", {});
            if (!body.isEmpty() && !send(body)) {
                return;
            }
            return finishAnswer();
        }
        m_upstream = new QTcpSocket(this);
        connect(m_upstream, &QTcpSocket::connected, this, [this] {
            m_answering = false;
            setAnswering(false);
            m_tunnelOpen = true;
            m_socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            onReadyRead();
        });
        connect(m_upstream, &QTcpSocket::readyRead, this,
                [this] { m_socket->write(m_upstream->readAll()); });
        connect(m_upstream, &QTcpSocket::disconnected, m_socket, &QTcpSocket::disconnectFromHost);
        connect(m_upstream, &QTcpSocket::errorOccurred, this, [this] {
            if (!m_tunnelOpen) {
                // As a proxy says that the server refused it.
                m_answering = false;
                setAnswering(false);
                writeHead(503, 0, "text/plain", "Connection: close\r\n");
                send({});
                m_socket->disconnectFromHost();
            }
        });
        m_upstream->connectToHost(QHostAddress::LocalHost, port);
    }

    void writeHead(int status, qint64 length, const QByteArray& contentType,
                   const QByteArray& extra) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonFor(status) +
                          "\r\nContent-Type: " + contentType + "\r\n" + extra;
        if (length >= 0) {
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        for (const QByteArray& line : m_fault.extraHeaders) {
            head += line + "\r\n";
        }
        // Held back to go out with the first body bytes.
        m_pendingHead += head + "\r\n";
    }

    // Whether the answer's chunked stream is cut short by the fault.
    bool cutsChunks() const { return m_chunkedAnswer && !m_bodyless && m_fault.cutChunkedAt >= 0; }

    // Writes the head held back, if any, and these bytes of the body as they go on the wire;
    // false once the chunked stream reached its cut and the connection is closing.
    bool send(QByteArray bytes) {
        bool cut = false;
        if (cutsChunks()) {
            const qint64 room = m_fault.cutChunkedAt - m_encodedSent;
            if (bytes.size() >= room) {
                bytes.truncate(room);
                cut = true;
            }
            m_encodedSent += bytes.size();
        }
        if (!m_pendingHead.isEmpty() || !bytes.isEmpty()) {
            m_socket->write(m_pendingHead + bytes);
            m_pendingHead.clear();
        }
        if (cut) {
            // A clean close after what was written, not a reset.
            m_answering = false;
            setAnswering(false);
            m_socket->flush();
            m_socket->disconnectFromHost();
        }
        return !cut;
    }

    // The chunked framing of these body bytes, in chunks of the fault's size.
    QByteArray framed(const QByteArray& data) const {
        const qint64 step = m_fault.chunkBytes > 0 ? m_fault.chunkBytes : data.size();
        QByteArray bytes;
        for (qint64 at = 0; at < data.size(); at += step) {
            const QByteArray chunk = data.mid(at, step);
            bytes += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        return bytes;
    }

    void pump() {
        if (!m_answering || m_holdingBody || m_socket->bytesToWrite() > chunkSize) {
            return;
        }
        const qint64 limit = m_cutAt >= 0                   ? m_cutAt
                             : m_fault.stallAfterBytes >= 0 ? m_fault.stallAfterBytes
                                                            : m_length;
        const qint64 end = std::min(m_length, limit);
        if (m_sent < end && m_fault.trickleMs > 0) {
            if (!m_trickling && send({})) {
                m_trickling = true;
                QTimer::singleShot(m_fault.trickleMs, this, [this] {
                    m_trickling = false;
                    if (m_answering) {
                        const QByteArray byte = slice(m_sent, 1);
                        m_sent += 1;
                        send(m_chunkedAnswer ? framed(byte) : byte);
                    }
                });
            }
            return;
        }
        if (m_sent < end) {
            const qint64 n = std::min(chunkSize, end - m_sent);
            const QByteArray bytes = slice(m_sent, n);
            m_sent += n;
            send(m_chunkedAnswer ? framed(bytes) : bytes);
            return;
        }
        if (m_fault.stallAfterBytes >= 0 && m_cutAt < 0 && m_sent < m_length) {
            send({});
            return; // stalled: the connection stays open and silent
        }
        if (m_cutAt >= 0 && m_sent < m_length) {
            if (!send({})) {
                return;
            }
            if (m_cutAt == m_breakAt && m_socket->bytesToWrite() > 0) {
                // A break cuts after exactly its bytes: close once the system has them all (the
                // next bytesWritten comes back here).
                return;
            }
            m_answering = false;
            setAnswering(false);
            m_socket->flush();
            m_socket->abort();
            return;
        }
        finishAnswer();
    }

    void finishAnswer() {
        m_answering = false;
        setAnswering(false);
        if (!send(m_chunkedAnswer && !m_bodyless ? QByteArray("0\r\n\r\n") : QByteArray())) {
            return;
        }
        if (m_fault.noContentLength || cutsChunks() || m_server.m_stopped) {
            m_socket->disconnectFromHost();
            return;
        }
        handleNext();
    }

    // `n` bytes of the answer's body from `offset` on.
    QByteArray slice(qint64 offset, qint64 n) const {
        offset += m_offset;
        if (m_resource.generatedSize < 0) {
            return m_resource.body.mid(offset, n);
        }
        QByteArray bytes(n, Qt::Uninitialized);
        for (qint64 i = 0; i < n; ++i) {
            bytes[i] = generatedByte(offset + i);
        }
        return bytes;
    }

    TestHttpServer& m_server;
    QTcpSocket* m_socket;
    std::shared_ptr<InFlight> m_inFlight;
    bool m_counted = false;
    QByteArray m_buffer;
    QByteArray m_method;
    QString m_path;
    QList<QByteArray> m_fields;       // of the request being answered
    bool m_toProxy = false;           // the request is sent to the server as a proxy
    QTcpSocket* m_upstream = nullptr; // where CONNECT leads
    bool m_tunnelOpen = false;
    Fault m_fault;
    qint64 m_breakAt = -1; // where breakAfterBytes cuts this answer's body
    qint64 m_cutAt = -1;   // where the body is cut and the connection closed abruptly
    qint64 m_offset = 0;   // of the body in the resource (a range's start)
    Resource m_resource;
    QByteArray m_pendingHead;
    qint64 m_sent = 0;
    qint64 m_encodedSent = 0;
    bool m_bodyless = false;
    bool m_chunkedAnswer = false;
    qint64 m_length = 0;
    bool m_answering = false;
    bool m_delaying = false;    // a request waits for its answer's delay
    bool m_holdingBody = false; // a HEAD's body waits to go after its head
    bool m_trickling = false;
};

TestHttpServer::TestHttpServer(QObject* parent)
    : TestHttpServer(Scheme::Http, 0, parent) {}

TestHttpServer::TestHttpServer(Scheme scheme, quint16 port, QObject* parent)
    : QObject(parent)
    , m_https(scheme == Scheme::Https) {
    if (m_https) {
        auto tls = std::make_unique<QSslServer>();
        tls->setSslConfiguration(testServerTls());
        m_server = std::move(tls);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Over TLS, once the handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &TestHttpServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        qFatal("TestHttpServer cannot listen: %s", qPrintable(m_server->errorString()));
    }
    m_port = m_server->serverPort();
}

void TestHttpServer::stopListening() {
    m_stopped = true;
    m_server->close();
    // The server's connections are its children.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        for (QObject* child : socket->children()) {
            if (auto* connection = dynamic_cast<Connection*>(child)) {
                connection->closeWhenIdle();
            }
        }
    }
}

QUrl TestHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(m_https ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port));
}

void TestHttpServer::setFile(const QString& path, const QByteArray& body,
                             const QByteArray& contentType) {
    m_resources.insert(path, Resource{body, -1, contentType});
}

void TestHttpServer::setGeneratedFile(const QString& path, qint64 size) {
    m_resources.insert(path, Resource{{}, size, "application/octet-stream"});
}

void TestHttpServer::setPage(const QString& path, const QString& html) {
    setFile(path, html.toUtf8(), "text/html; charset=utf-8");
}

void TestHttpServer::setListing(const QString& path, const QStringList& hrefs) {
    QString html =
        QStringLiteral("<html><head><title>Index of /%1</title></head><body><pre>\n").arg(path);
    for (const QString& href : hrefs) {
        html += QStringLiteral("<a href=\"%1\">%1</a>\n").arg(href);
    }
    html += QStringLiteral("</pre></body></html>\n");
    setPage(path, html);
}

void TestHttpServer::remove(const QString& path) {
    m_resources.remove(path);
}

void TestHttpServer::setPageGenerator(
    std::function<std::optional<QString>(const QString& path)> generator) {
    m_pageGenerator = std::move(generator);
}

void TestHttpServer::setFault(const QString& path, const Fault& fault) {
    m_faults[path].append(fault);
}

void TestHttpServer::clearFaults() {
    m_faults.clear();
    m_breakCounts.clear();
}

void TestHttpServer::setValidators(const QString& path, QByteArray etag, QByteArray lastModified,
                                   QByteArray date) {
    m_validators.insert(path,
                        Validators{std::move(etag), std::move(lastModified), std::move(date)});
}

void TestHttpServer::requireProxyCredentials(const QString& user, const QString& password) {
    m_proxyCredentials = "Basic " + (user + u':' + password).toUtf8().toBase64();
}

void TestHttpServer::setRequestHook(
    std::function<void(const QByteArray& method, const QString& path, int count)> hook) {
    m_requestHook = std::move(hook);
}

char TestHttpServer::generatedByte(qint64 offset) {
    // Begins as executables do, so that a generated setup is taken for one.
    if (offset < 2) {
        return "MZ"[offset];
    }
    return static_cast<char>((offset * 31 + offset / 251) & 0xff);
}

int TestHttpServer::requestCount(const QByteArray& method, const QString& path) const {
    return m_counts.value(QString::fromLatin1(method) + QLatin1Char(' ') + path);
}

QList<QByteArray> TestHttpServer::requestHeaders(const QByteArray& method,
                                                 const QString& path) const {
    return m_requestHeaders.value(QString::fromLatin1(method) + QLatin1Char(' ') + path);
}

int TestHttpServer::totalRequests() const {
    return static_cast<int>(m_requestLog.size());
}

void TestHttpServer::onNewConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        new Connection(*this, socket);
    }
}
