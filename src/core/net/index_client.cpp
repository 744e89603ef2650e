/*
 * Fetches texts over HTTP with the size and time bounds of the settings. getText() sends a
 * request, waits for its reply, then checks and decodes the body; failures on the way surface as
 * exceptions. Sent replies are also remembered weakly, so that destroying the client stops those
 * still running.
 */
#include "net/index_client.h"

#include "net/content_coding.h"
#include "net/errors.h"
#include "net/text_body.h"
#include "text/localized_texts.h"

#include <algorithm>

namespace torvane {

IndexClient::IndexClient(HttpClient& client, NetworkSettings settings)
    : m_client(client)
    , m_settings(settings) {}

IndexClient::~IndexClient() {
    m_lifetime.reset();
    // The list is moved out first, so the loop does not depend on `m_sent` while replies are being
    // aborted.
    for (const QPointer<HttpReply>& reply : std::exchange(m_sent, {})) {
        if (reply) {
            reply->abort();
        }
    }
}

LaterDeleted<HttpReply> IndexClient::send(const QUrl& url) {
    HttpRequest request;
    request.url = url;
    request.inactivityTimeout = m_settings.inactivityTimeout;
    request.maxBodyBytes = m_settings.maxTextBytes;
    request.deadline = m_settings.textDeadline;
    // Drops deleted and finished replies on each send, which keeps the list from growing with
    // every request.
    std::erase_if(m_sent,
                  [](const QPointer<HttpReply>& reply) { return !reply || reply->isFinished(); });
    LaterDeleted<HttpReply> reply(m_client.send(std::move(request)));
    m_sent.emplace_back(reply.get());
    return reply;
}

QByteArray IndexClient::bytesOf(HttpReply& reply) {
    // Call this only after the reply has finished: error() is null before that too, and a partial
    // body would pass as whole.
    if (const std::exception_ptr& error = reply.error()) {
        throw IndexClientError(error);
    }
    // No coding is asked for; a server that applies one anyway sends no text Torvane can read.
    if (const QString coding = contentCodingOf(reply.head()); !coding.isEmpty()) {
        std::rethrow_exception(codedAnswerError(coding, reply.requestedUrl()));
    }
    return reply.readAll();
}

QString IndexClient::textOf(HttpReply& reply) {
    const QByteArray body = bytesOf(reply);
    return decodeTextBody(body, QString::fromLatin1(reply.head().field("Content-Type")),
                          reply.requestedUrl());
}

QString IndexClient::fileTextOf(HttpReply& reply) {
    const QByteArray body = bytesOf(reply);
    const QByteArray contentType = reply.head().field("Content-Type");
    // "Text/HTML; charset=utf-8" becomes "text/html". A missing field splits into one empty item,
    // so constFirst() is valid.
    const QByteArray mediaType = contentType.split(';').constFirst().trimmed().toLower();
    if (mediaType == "text/html" || mediaType == "application/xhtml+xml") {
        throw FormatError(texts::fileServedAsPage, reply.requestedUrl().toDisplayString());
    }
    return decodeTextBody(body, QString::fromLatin1(contentType), reply.requestedUrl());
}

// `url` is taken by value so that the coroutine owns it across the suspension.
QCoro::Task<QString> IndexClient::getText(QUrl url) {
    const LaterDeleted<HttpReply> reply = send(url);
    QCoro::Task<void> finishing = reply->waitForFinished();
    co_await finishing;
    co_return textOf(*reply);
}

} // namespace torvane
