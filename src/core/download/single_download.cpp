#include "download/single_download.h"

#include "download/cancel_exception.h"
#include "download/logic_exception.h"
#include "download/part_file.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "net/reply_watch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

#include <optional>

namespace torvane {

namespace {

// Qt holds at most this much of a body that the program has not read yet, so a disk slower
// than the network pauses the transfer instead of filling memory. It is also the largest chunk.
constexpr qint64 readBufferSize = 1024 * 1024;

// Qt 6.4 sometimes mixes the headers of a redirect it follows into those of the final answer (a
// Content-Length of "0, 3145851"), so redirects are followed here, one clean reply per hop, under
// the rule of QNetworkRequest::NoLessSafeRedirectPolicy.
QNetworkRequest requestFor(const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

struct Redirect {
    QUrl target;
    std::exception_ptr refusal;
};

// Where a redirect answer sends the request next, or why it is not followed; nothing when the
// reply is no redirect.
std::optional<Redirect> redirectOf(const QNetworkReply& reply, int followed) {
    const QVariant target = reply.attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!target.isValid()) {
        return std::nullopt;
    }
    const QUrl from = reply.url();
    const QUrl to = from.resolved(target.toUrl());
    const auto refuse = [&](const QString& why) {
        return Redirect{{},
                        std::make_exception_ptr(
                            RedirectError(why.arg(from.toDisplayString(), to.toDisplayString())))};
    };
    if (followed >= reply.request().maximumRedirectsAllowed()) {
        return refuse(QStringLiteral("Too many redirects (%1 to %2)"));
    }
    const QString scheme = to.scheme().toLower();
    const bool fromTls = from.scheme().toLower() == QLatin1String("https");
    if (scheme != QLatin1String("https") && (fromTls || scheme != QLatin1String("http"))) {
        return refuse(QStringLiteral("Insecure redirect from %1 to %2"));
    }
    return Redirect{to, nullptr};
}

bool isHttpStatusError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpStatusError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr fileError(const QString& what, const PartFile& file) {
    return std::make_exception_ptr(FileSystemError(what.arg(file.fileName(), file.errorString())));
}

} // namespace

SingleDownload::SingleDownload(QNetworkAccessManager& network, ProgressCallback onProgress,
                               QString filePath, QUrl uri, NetworkSettings settings)
    : m_network(network)
    , m_settings(settings)
    , m_onProgress(std::move(onProgress))
    , m_filePath(std::move(filePath))
    , m_uri(std::move(uri)) {}

SingleDownload::~SingleDownload() {
    cancelSubscription();
}

QCoro::Task<qint64> SingleDownload::retrieveLength() {
    if (m_contentLength != 0) {
        co_return m_contentLength;
    }
    QUrl url = m_uri;
    for (int followed = 0;; ++followed) {
        const LaterDeleted<QNetworkReply> reply(m_network.head(requestFor(url)));
        const auto* watch = new ReplyWatch(reply.get(), m_settings.inactivityTimeout);
        QCoro::Task<bool> finishing = qCoro(reply.get()).waitForFinished();
        co_await finishing;

        if (const std::optional<Redirect> redirect = redirectOf(*reply, followed)) {
            if (redirect->refusal) {
                std::rethrow_exception(redirect->refusal);
            }
            url = redirect->target;
            continue;
        }
        if (reply->error() != QNetworkReply::NoError) {
            std::exception_ptr error = errorFromReply(*reply, watch->timedOut());
            // Some servers refuse HEAD yet serve the file; the GET gives the final word.
            if (!isHttpStatusError(error)) {
                std::rethrow_exception(error);
            }
            m_contentLength = unknownLength;
            co_return m_contentLength;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        m_contentLength = length.isValid() ? length.toLongLong() : unknownLength;
        co_return m_contentLength;
    }
}

QCoro::Task<void> SingleDownload::start() {
    if (m_startCalled) {
        throw LogicException(QStringLiteral("Download has already been started."));
    }
    m_startCalled = true;
    if (m_completer.isEnded()) {
        throw CancelException();
    }
    try {
        if (m_contentLength == 0) {
            QCoro::Task<qint64> probing = retrieveLength();
            co_await probing;
        }
        sendRequest(m_uri);
        QCoro::Task<void> answering = m_responseArrival.wait();
        co_await answering;
    } catch (...) {
        // The job's creator and the download manager wait on the completion only.
        m_completer.fail(std::current_exception());
        throw;
    }
}

QCoro::Task<void> SingleDownload::abort() {
    if (!m_hasResponse) {
        throw LogicException(
            QStringLiteral("Cannot abort download since it has not been started."));
    }
    if (!m_completer.isEnded()) {
        onError(std::make_exception_ptr(CancelException()));
    }
    co_return;
}

void SingleDownload::cancelBeforeStart() {
    if (!m_startCalled) {
        m_completer.fail(std::make_exception_ptr(CancelException()));
    }
}

void SingleDownload::sendRequest(const QUrl& url) {
    cancelSubscription();
    m_response.reset(m_network.get(requestFor(url)));
    QNetworkReply* reply = m_response.get();
    reply->setReadBufferSize(readBufferSize);
    m_watch = new ReplyWatch(reply, m_settings.inactivityTimeout);
    connect(reply, &QNetworkReply::metaDataChanged, this, &SingleDownload::onMetaDataChanged);
    connect(reply, &QNetworkReply::readyRead, this, &SingleDownload::onReceivedData);
    connect(reply, &QNetworkReply::finished, this, &SingleDownload::onFinished);
}

bool SingleDownload::followRedirect() {
    const std::optional<Redirect> redirect = redirectOf(*m_response, m_redirects);
    if (!redirect) {
        return false;
    }
    if (redirect->refusal) {
        failRequest(redirect->refusal);
    } else {
        ++m_redirects;
        sendRequest(redirect->target);
    }
    return true;
}

void SingleDownload::onMetaDataChanged() {
    if (m_hasResponse || followRedirect()) {
        return;
    }
    acceptResponse();
}

bool SingleDownload::acceptResponse() {
    const QVariant status = m_response->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool success = !status.isValid() || (status.toInt() >= 200 && status.toInt() <= 299);
    if (m_response->error() != QNetworkReply::NoError || !success) {
        failRequest(errorFromReply(*m_response, m_watch->timedOut()));
        return false;
    }
    auto file = std::make_unique<PartFile>(m_filePath);
    if (!file->open()) {
        failRequest(fileError(QStringLiteral("Cannot create %1: %2"), *file));
        return false;
    }
    const QVariant length = m_response->header(QNetworkRequest::ContentLengthHeader);
    m_announcedLength = length.isValid() ? length.toLongLong() : unknownLength;
    m_file = std::move(file);
    m_hasResponse = true;
    m_responseArrival.fulfil();
    return true;
}

void SingleDownload::onReceivedData() {
    if (!m_file) {
        return;
    }
    while (m_response && m_response->bytesAvailable() > 0) {
        const QByteArray chunk = m_response->read(readBufferSize);
        m_receivedLength += chunk.size();
        if (!m_file->write(chunk)) {
            onError(fileError(QStringLiteral("Cannot write %1: %2"), *m_file));
            return;
        }
        reportProgress();
        // The progress callback may have aborted the job.
        if (m_completer.isEnded()) {
            return;
        }
    }
}

void SingleDownload::onFinished() {
    if (!m_hasResponse && (followRedirect() || !acceptResponse())) {
        return;
    }
    onReceivedData();
    if (m_completer.isEnded()) {
        return;
    }
    if (m_response->error() != QNetworkReply::NoError) {
        onError(errorFromReply(*m_response, m_watch->timedOut()));
        return;
    }
    // Qt may resend a request whose connection broke mid-body and then report success for a body
    // that is cut short, and a body of no announced length (chunked or ended by closing the
    // connection) ends the same way whole or cut. The GET's announced length tells; failing that,
    // the probed one, which a longer body may exceed.
    const bool announced = m_announcedLength != unknownLength;
    const qint64 expected = announced ? m_announcedLength : m_contentLength;
    if (announced ? m_receivedLength != expected : m_receivedLength < expected) {
        onError(std::make_exception_ptr(
            HttpProtocolError(QStringLiteral("Connection closed after %1 of %2 bytes (%3)")
                                  .arg(m_receivedLength)
                                  .arg(expected)
                                  .arg(m_uri.toDisplayString()))));
        return;
    }
    onDownloadedDone();
}

void SingleDownload::onDownloadedDone() {
    cancelSubscription();
    // commit() renames the complete temporary file over the target; on failure the temporary
    // file goes with the PartFile.
    if (!m_file->commit()) {
        const std::exception_ptr error = fileError(QStringLiteral("Cannot write %1: %2"), *m_file);
        m_file.reset();
        m_completer.fail(error);
        return;
    }
    m_file.reset();
    m_completer.fulfil();
}

void SingleDownload::onError(std::exception_ptr error) {
    cancelSubscription();
    // An uncommitted PartFile removes its temporary file; the target is left as it was.
    m_file.reset();
    m_completer.fail(std::move(error));
}

void SingleDownload::failRequest(std::exception_ptr error) {
    cancelSubscription();
    m_responseArrival.fail(std::move(error));
}

void SingleDownload::cancelSubscription() {
    if (!m_response) {
        return;
    }
    // Deleting a running reply stops its transfer. Aborting it instead would make Qt report an
    // error twice when it has already queued one for an error status.
    m_response->disconnect(this);
    m_watch = nullptr;
    m_response.reset();
}

void SingleDownload::reportProgress() const {
    if (!m_onProgress) {
        return;
    }
    // A length of 0 that the body contradicts is no length at all; dividing by it would give an
    // infinite fraction.
    const qint64 length = m_contentLength == 0 ? unknownLength : m_contentLength;
    m_onProgress(static_cast<double>(m_receivedLength) / static_cast<double>(length));
}

} // namespace torvane
