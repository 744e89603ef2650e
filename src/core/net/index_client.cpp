#include "net/index_client.h"

#include "net/delete_later.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "net/reply_watch.h"
#include "net/text_body.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace torvane {

IndexClient::IndexClient(QNetworkAccessManager& manager, NetworkSettings settings)
    : m_manager(manager)
    , m_settings(settings) {}

QCoro::Task<QString> IndexClient::getText(QUrl url) {
    const LaterDeleted<QNetworkReply> reply(m_manager.get(QNetworkRequest(url)));
    const auto* watch = new ReplyWatch(reply.get(), m_settings.inactivityTimeout,
                                       m_settings.maxTextBytes, m_settings.textDeadline);
    co_await qCoro(reply.get()).waitForFinished();

    if (watch->pastDeadline()) {
        throw IndexClientError(std::make_exception_ptr(
            SocketError(QStringLiteral("The answer of %1 did not arrive within %2 s")
                            .arg(url.toDisplayString())
                            .arg(std::chrono::duration<double>(m_settings.textDeadline).count()))));
    }
    if (watch->tooLarge()) {
        throw IndexClientError(std::make_exception_ptr(
            FormatError(QStringLiteral("The answer of %1 is larger than %2 bytes")
                            .arg(url.toDisplayString())
                            .arg(m_settings.maxTextBytes))));
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw IndexClientError(errorFromReply(*reply, watch->timedOut()));
    }
    co_return decodeTextBody(reply->readAll(),
                             reply->header(QNetworkRequest::ContentTypeHeader).toString(), url);
}

} // namespace torvane
