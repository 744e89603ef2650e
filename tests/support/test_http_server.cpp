#include "test_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qint64 chunkSize = 64 * 1024;

QByteArray reasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// One client connection: reads requests one after another and streams each answer in chunks,
// writing more only once the socket has sent what it had.
class TestHttpServer::Connection : public QObject {
public:
    Connection(TestHttpServer& server, QTcpSocket* socket)
        : QObject(socket)
        , m_server(server)
        , m_socket(socket) {
        // The head and the body go out in separate writes: without this, Nagle's algorithm and
        // the client's delayed acknowledgement hold the body back 40 ms on every answer.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::pump);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void onReadyRead() {
        m_buffer += m_socket->readAll();
        if (!m_answering) {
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
        if (const qsizetype query = target.indexOf('?'); query >= 0) {
            target.truncate(query);
        }
        m_path = QUrl::fromPercentEncoding(target.mid(1));
        m_server.m_counts[QString::fromLatin1(m_method) + QLatin1Char(' ') + m_path] += 1;
        m_server.m_requestLog.append(QString::fromLatin1(m_method) + QLatin1Char(' ') + m_path);

        m_fault = {};
        for (const Fault& fault : m_server.m_faults.value(m_path)) {
            if (fault.method.isEmpty() || fault.method == m_method) {
                m_fault = fault;
                break;
            }
        }
        m_answering = true;
        if (m_fault.delayMs > 0) {
            QTimer::singleShot(m_fault.delayMs, this, &Connection::answer);
        } else {
            answer();
        }
    }

    void answer() {
        if (m_fault.resetConnection) {
            m_socket->abort();
            return;
        }
        if (m_fault.redirectTo) {
            writeHead(
                302, 0, "text/plain",
                "Location: " + m_server.baseUrl().resolved(QUrl(*m_fault.redirectTo)).toEncoded() +
                    "\r\n");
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
            const QByteArray body = reasonFor(status);
            m_resource = Resource{body, -1, "text/plain"};
        } else {
            m_resource = std::move(*resource);
        }
        m_sent = 0;
        m_length = m_method == "HEAD" ? 0 : m_resource.size();
        const qint64 announced = m_fault.contentLength.value_or(m_resource.size());
        QByteArray extra;
        if (m_fault.chunked) {
            extra = "Transfer-Encoding: chunked\r\n";
        } else if (m_fault.noContentLength) {
            extra = "Connection: close\r\n";
        } else {
            extra = "Content-Length: " + QByteArray::number(announced) + "\r\n";
        }
        writeHead(status, -1, m_resource.contentType, extra);
        pump();
    }

    void writeHead(int status, qint64 length, const QByteArray& contentType,
                   const QByteArray& extra) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonFor(status) +
                          "\r\nContent-Type: " + contentType + "\r\n" + extra;
        if (length >= 0) {
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        m_socket->write(head + "\r\n");
    }

    void pump() {
        if (!m_answering || m_socket->bytesToWrite() > chunkSize) {
            return;
        }
        const qint64 limit = m_fault.dropAfterBytes >= 0    ? m_fault.dropAfterBytes
                             : m_fault.stallAfterBytes >= 0 ? m_fault.stallAfterBytes
                                                            : m_length;
        const qint64 end = std::min(m_length, limit);
        if (m_sent < end && m_fault.trickleMs > 0) {
            if (!m_trickling) {
                m_trickling = true;
                QTimer::singleShot(m_fault.trickleMs, this, [this] {
                    m_trickling = false;
                    m_socket->write(slice(m_sent, 1));
                    m_sent += 1;
                });
            }
            return;
        }
        if (m_sent < end) {
            const qint64 n = std::min(chunkSize, end - m_sent);
            if (m_fault.chunked) {
                m_socket->write(QByteArray::number(n, 16) + "\r\n" + slice(m_sent, n) + "\r\n");
            } else {
                m_socket->write(slice(m_sent, n));
            }
            m_sent += n;
            return;
        }
        if (m_fault.stallAfterBytes >= 0 && m_fault.dropAfterBytes < 0 && m_sent < m_length) {
            return; // stalled: the connection stays open and silent
        }
        if (m_fault.dropAfterBytes >= 0 && m_sent < m_length) {
            m_answering = false;
            m_socket->flush();
            m_socket->abort();
            return;
        }
        finishAnswer();
    }

    void finishAnswer() {
        m_answering = false;
        if (m_fault.chunked && m_method != "HEAD") {
            m_socket->write("0\r\n\r\n");
        }
        if (m_fault.noContentLength) {
            m_socket->disconnectFromHost();
            return;
        }
        handleNext();
    }

    QByteArray slice(qint64 offset, qint64 n) const {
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
    QByteArray m_buffer;
    QByteArray m_method;
    QString m_path;
    Fault m_fault;
    Resource m_resource;
    qint64 m_sent = 0;
    qint64 m_length = 0;
    bool m_answering = false;
    bool m_trickling = false;
};

TestHttpServer::TestHttpServer(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        qFatal("TestHttpServer cannot listen: %s", qPrintable(m_server.errorString()));
    }
}

QUrl TestHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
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
}

char TestHttpServer::generatedByte(qint64 offset) {
    return static_cast<char>((offset * 31 + offset / 251) & 0xff);
}

int TestHttpServer::requestCount(const QByteArray& method, const QString& path) const {
    return m_counts.value(QString::fromLatin1(method) + QLatin1Char(' ') + path);
}

int TestHttpServer::totalRequests() const {
    return static_cast<int>(m_requestLog.size());
}

void TestHttpServer::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        new Connection(*this, socket);
    }
}
