#pragma once

#include "net/delete_later.h"
#include "net/http_client.h"
#include "net/http_reply.h"
#include "net/network_settings.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace torvane {

// Reads the index's listing pages and the packs file as text. Destroyed, it aborts every request
// still in flight: no request outlives its owner.
class IndexClient {
public:
    IndexClient(HttpClient& client, NetworkSettings settings = {});
    ~IndexClient();
    IndexClient(const IndexClient&) = delete;
    IndexClient& operator=(const IndexClient&) = delete;

    // GET `url` and return its body as text. A failed request (no connection, a status outside
    // 200-299, a timeout, an answer not whole by the deadline or beyond the size limit) throws
    // IndexClientError around the cause; a body that is not text throws FormatError.
    QCoro::Task<QString> getText(QUrl url);

    // The same in two steps, for callers that keep several requests in flight: the GET, whose
    // reply the caller owns, and the text of that reply once it has finished.
    LaterDeleted<HttpReply> send(const QUrl& url);
    static QString textOf(HttpReply& reply);
    // The text of a finished reply that must be a file, not a page (the packs file): the same
    // failures as textOf(), and an answer the server calls a web page (a proxy's or a network's
    // login page answered with 200) fails with that reason.
    static QString fileTextOf(HttpReply& reply);
    // The body of a finished reply byte for byte, for a file read as bytes (one that is signed):
    // the same failures as textOf(), but any bytes.
    static QByteArray bytesOf(HttpReply& reply);

    // Expires when the client is destroyed: a coroutine that resumes after an await finds out
    // from it that its owner is gone, and touches nothing of it.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    HttpClient& m_client;
    NetworkSettings m_settings;
    std::vector<QPointer<HttpReply>> m_sent;
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
};

} // namespace torvane
