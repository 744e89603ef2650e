#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) running on the test's event
// loop. It serves listing pages and files by path and injects faults per path.
//
// It is a proxy too: a request that names the whole address gets the server's own answer, for
// any host, and CONNECT opens a tunnel to the named port of 127.0.0.1, whatever the host (its
// faults are those of the path "host:port": a status instead of the tunnel, a delay, a reset).
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Scheme { Http, Https };

    // What goes wrong when a path is requested. Each fault applies to the methods it names
    // (all methods when `method` is empty).
    struct Fault {
        QByteArray method = {};
        int status = 0;               // answer this status instead of the resource
        bool noContentLength = false; // body delimited by closing the connection
        bool chunked = false;         // body sent with Transfer-Encoding: chunked, no length
        int delayMs = 0;              // wait before answering
        qint64 stallAfterBytes = -1;  // send the headers and this many bytes, then stop
        qint64 dropAfterBytes = -1;   // send the headers and this many bytes, then close
        std::optional<qint64> contentLength = {}; // announce this length instead of the real one
        std::optional<QString> redirectTo = {};   // answer a redirect to this path
        int redirectStatus = 302;                 // the status of a redirect
        // Answer a redirect with this Location as written (a relative reference, another server,
        // bytes a URL cannot hold) instead of `redirectTo`'s address.
        std::optional<QByteArray> location = {};
        bool resetConnection = false; // close the connection without answering
        // A HEAD is answered with the body a GET gets, this many ms after its head (0: in the
        // same write), as a server that mistakes HEAD for GET does.
        std::optional<int> headBodyAfterMs = {};
        int trickleMs = 0; // send the body one byte every this many ms
        // Interim 1xx heads sent before the answer, in order (103 with a Link field).
        QList<int> interimStatuses = {};
        // Raw header lines, without their CR LF, added to the answer's head as they are.
        QList<QByteArray> extraHeaders = {};
        // With `chunked`: send only this many bytes of the chunked stream (size lines, data, CR LFs
        // and the last chunk counted), then close the connection cleanly. At or past the stream's
        // end the whole answer goes out before the close.
        qint64 cutChunkedAt = -1;
        qint64 chunkBytes = 0; // with `chunked`: data bytes per chunk (0: 64 KiB)
        // The body of an answer that is not the resource's (a `status` other than 200, a missing
        // path) instead of the reason phrase. 204 and 304 never have one. A CONNECT answered with
        // a `status` gets it as a web page.
        std::optional<QByteArray> statusBody = {};
        // The k-th GET of the path this fault applies to has its body cut after
        // breakAfterBytes[k] bytes (the connection closed abruptly, once they have been handed
        // to the system); later GETs are whole.
        QList<qint64> breakAfterBytes = {};
        bool ignoreRanges = false;    // Range is ignored: the whole file with 200
        qint64 contentRangeShift = 0; // a 206 announces its first byte this much further on
        std::optional<qint64> contentRangeTotal = {}; // a 206 announces this total instead
        bool acceptRangesNone = false;                // "Accept-Ranges: none" instead of bytes
        // A range served is answered with this status, as a server that mistakes a range for
        // the whole file does (its Content-Range kept unless `noContentRange`).
        int rangeStatus = 206;
        bool noContentRange = false;
    };

    explicit TestHttpServer(QObject* parent = nullptr);
    // With Scheme::Https, the server speaks TLS with the tests' certificate for
    // index.torvane.invalid and 127.0.0.1 (test_certificates.h). A `port` of 0 is one the system
    // chooses.
    explicit TestHttpServer(Scheme scheme, quint16 port = 0, QObject* parent = nullptr);

    // Base address, ending with "/".
    QUrl baseUrl() const;
    QString baseLink() const { return baseUrl().toString(); }
    quint16 port() const { return m_port; }
    // From now on nothing listens at the port: new connections are refused. Each open connection
    // closes once its answer under way is sent, or at once when it has none.
    void stopListening();

    // `path` is the request path without its leading "/" ("" is the root, "Resources/" a folder).
    void setFile(const QString& path, const QByteArray& body,
                 const QByteArray& contentType = "application/octet-stream");
    // A body of `size` bytes made on the fly, so large files cost no memory. It begins with
    // "MZ", as executables do.
    void setGeneratedFile(const QString& path, qint64 size);
    void setPage(const QString& path, const QString& html);
    // A listing page with one <a href="..."> per target, in order.
    void setListing(const QString& path, const QStringList& hrefs);
    void remove(const QString& path);
    // Answers the paths that have no resource: an HTML page for each path it gives one for, so
    // that a test can serve an endless tree.
    void setPageGenerator(std::function<std::optional<QString>(const QString& path)> generator);
    // The `ETag`, `Last-Modified` and `Date` values of the path's resource, sent on its 200, 206
    // and HEAD answers as they are given; an empty value is not sent. They outlast setFile() and
    // remove().
    //
    // Every resource serves ranges: a GET with "Range: bytes=N-" (no other form) and no If-Range,
    // or one equal to the current ETag or Last-Modified, gets a 206 with the file from N, or a
    // 416 when N is at or past its end; a GET whose If-Range differs gets the whole file.
    void setValidators(const QString& path, QByteArray etag, QByteArray lastModified,
                       QByteArray date = {});
    void setFault(const QString& path, const Fault& fault);
    // Also starts the count of breakAfterBytes over.
    void clearFaults();
    // Called for every request once it is counted (`count` includes it) and before it is
    // answered, so that a test can change the resource between attempts.
    void setRequestHook(
        std::function<void(const QByteArray& method, const QString& path, int count)> hook);
    // As a proxy, answers 407 to every request without these credentials (Basic).
    void requireProxyCredentials(const QString& user, const QString& password);

    // The byte at `offset` of a generated file.
    static char generatedByte(qint64 offset);

    int requestCount(const QByteArray& method, const QString& path) const;
    int totalRequests() const;
    // Requests sent to the server as a proxy: those that named the whole address, and CONNECT.
    int proxiedRequests() const { return m_proxiedRequests; }
    // The header lines ("Name: value") of the last request of that method for that path, as
    // received; empty when there was none.
    QList<QByteArray> requestHeaders(const QByteArray& method, const QString& path) const;
    QStringList requestLog() const { return m_requestLog; }
    // The targets of the requests, in order, as their request lines name them.
    QList<QByteArray> requestTargets() const { return m_requestTargets; }
    // The most requests the server has had at once: received and not yet wholly answered (an
    // answer stalled or delayed counts until it ends or its connection closes).
    int mostRequestsInFlight() const { return m_inFlight->most; }
    int requestsInFlight() const { return m_inFlight->now; }

private:
    struct Resource {
        QByteArray body;
        qint64 generatedSize = -1;
        QByteArray contentType;
        qint64 size() const { return generatedSize >= 0 ? generatedSize : body.size(); }
    };
    struct Validators {
        QByteArray etag;
        QByteArray lastModified;
        QByteArray date;
    };
    class Connection;

    void onNewConnection();

    std::unique_ptr<QTcpServer> m_server;
    quint16 m_port = 0;
    bool m_stopped = false;
    bool m_https = false;
    QHash<QString, Resource> m_resources;
    std::function<std::optional<QString>(const QString&)> m_pageGenerator;
    QHash<QString, Validators> m_validators;
    QHash<QString, QList<Fault>> m_faults;
    QHash<QString, int> m_breakCounts; // GETs of each path a breakAfterBytes fault applied to
    std::function<void(const QByteArray&, const QString&, int)> m_requestHook;
    QHash<QString, int> m_counts;
    int m_proxiedRequests = 0;
    QByteArray m_proxyCredentials; // the Proxy-Authorization value required; empty: none
    QHash<QString, QList<QByteArray>> m_requestHeaders;
    QStringList m_requestLog;
    QList<QByteArray> m_requestTargets;
    struct InFlight {
        int now = 0;
        int most = 0;
    };
    // Shared with the connections, which may outlive the server's other members.
    std::shared_ptr<InFlight> m_inFlight = std::make_shared<InFlight>();
};
