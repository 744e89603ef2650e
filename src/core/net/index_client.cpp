#include "net/index_client.h"

#include "net/delete_later.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "net/http_reply.h"
#include "net/text_body.h"

namespace torvane {

IndexClient::IndexClient(HttpClient& client, NetworkSettings settings)
    : m_client(client)
    , m_settings(settings) {}

QCoro::Task<QString> IndexClient::getText(QUrl url) {
    HttpRequest request;
    request.url = url;
    request.inactivityTimeout = m_settings.inactivityTimeout;
    request.maxBodyBytes = m_settings.maxTextBytes;
    request.deadline = m_settings.textDeadline;
    const LaterDeleted<HttpReply> reply(m_client.send(std::move(request)));
    QCoro::Task<void> finishing = reply->waitForFinished();
    co_await finishing;
    if (const std::exception_ptr& error = reply->error()) {
        throw IndexClientError(error);
    }
    // No coding is asked for; a server that applies one anyway sends no text Torvane can read.
    const QByteArray coding = reply->head().field("Content-Encoding");
    if (!coding.isEmpty() && coding.compare("identity", Qt::CaseInsensitive) != 0) {
        throw FormatError(QStringLiteral("The answer of %1 is sent in the %2 coding, not as text")
                              .arg(url.toDisplayString(), QString::fromLatin1(coding)));
    }
    co_return decodeTextBody(reply->readAll(),
                             QString::fromLatin1(reply->head().field("Content-Type")), url);
}

} // namespace torvane
