#pragma once

#include "net/http_client.h"
#include "net/network_settings.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace torvane {

// Reads the index's listing pages and the packs file as text.
class IndexClient {
public:
    IndexClient(HttpClient& client, NetworkSettings settings = {});

    // GET `url` and return its body as text. A failed request (no connection, a status outside
    // 200-299, a timeout, an answer not whole by the deadline or beyond the size limit) throws
    // IndexClientError around the cause; a body that is not text throws FormatError.
    QCoro::Task<QString> getText(QUrl url);

private:
    HttpClient& m_client;
    NetworkSettings m_settings;
};

} // namespace torvane
