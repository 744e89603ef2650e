#include "download/single_download.h"

#include "download/cancel_exception.h"
#include "download/logic_exception.h"
#include "download/part_file.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "net/http_reply.h"

namespace torvane {

namespace {

// Held for the program beyond what it has read, so a disk slower than the network pauses the
// transfer instead of filling memory. It is also the largest chunk.
constexpr qint64 readBufferSize = 1024 * 1024;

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

SingleDownload::SingleDownload(HttpClient& network, ProgressCallback onProgress, QString filePath,
                               QUrl uri, NetworkSettings settings)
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
    if (m_cancelled) {
        throw CancelException();
    }
    HttpRequest request;
    request.method = "HEAD";
    request.url = m_uri;
    request.inactivityTimeout = m_settings.inactivityTimeout;
    const LaterDeleted<HttpReply> reply(m_network.send(std::move(request)));
    m_probe = reply.get();
    QCoro::Task<void> finishing = reply->waitForFinished();
    co_await finishing;
    m_probe = nullptr;
    if (m_cancelled) {
        throw CancelException();
    }
    if (const std::exception_ptr& error = reply->error()) {
        // Some servers refuse HEAD yet serve the file; the GET gives the final word.
        if (!isHttpStatusError(error)) {
            std::rethrow_exception(error);
        }
        m_contentLength = unknownLength;
        co_return m_contentLength;
    }
    // Only a 200 speaks of the whole file; the GET judges any other answer.
    const qint64 length = reply->head().status == 200 ? reply->contentLength() : unknownLength;
    m_contentLength = length >= 0 ? length : unknownLength;
    co_return m_contentLength;
}

QCoro::Task<void> SingleDownload::start() {
    if (m_startCalled) {
        throw LogicException(QStringLiteral("Download has already been started."));
    }
    m_startCalled = true;
    if (m_cancelled || m_completer.isEnded()) {
        throw CancelException();
    }
    try {
        if (m_contentLength == 0) {
            QCoro::Task<qint64> probing = retrieveLength();
            co_await probing;
        }
        sendRequest();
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
    cancel();
    co_return;
}

void SingleDownload::cancel() {
    m_cancelled = true;
    if (m_probe) {
        m_probe->abort();
    }
    const auto cancelled = std::make_exception_ptr(CancelException());
    if (!m_completer.isEnded()) {
        onError(cancelled);
    }
    m_responseArrival.fail(cancelled);
}

void SingleDownload::sendRequest() {
    HttpRequest request;
    request.url = m_uri;
    request.inactivityTimeout = m_settings.inactivityTimeout;
    request.readBufferSize = readBufferSize;
    request.wholeFile = true;
    m_response.reset(m_network.send(std::move(request)));
    HttpReply* reply = m_response.get();
    connect(reply, &HttpReply::headReceived, this, &SingleDownload::acceptResponse);
    connect(reply, &HttpReply::readyRead, this, &SingleDownload::onReceivedData);
    connect(reply, &HttpReply::finished, this, &SingleDownload::onFinished);
}

void SingleDownload::acceptResponse() {
    auto file = std::make_unique<PartFile>(m_filePath);
    if (!file->open()) {
        failRequest(fileError(QStringLiteral("Cannot create %1: %2"), *file));
        return;
    }
    m_announcedLength = m_response->contentLength();
    m_file = std::move(file);
    m_hasResponse = true;
    m_responseArrival.fulfil();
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
    if (!m_hasResponse) {
        const std::exception_ptr error = m_response->error();
        failRequest(error ? error
                          : std::make_exception_ptr(HttpProtocolError(
                                QStringLiteral("No answer (%1)").arg(m_uri.toDisplayString()))));
        return;
    }
    onReceivedData();
    if (m_completer.isEnded()) {
        return;
    }
    if (const std::exception_ptr error = m_response->error()) {
        onError(error);
        return;
    }
    // The reply's framing says the body is whole, except for a body framed by nothing but the
    // end of the connection, which ends the same way whole or cut: that one must reach the
    // probed length (a longer one is kept).
    if (m_announcedLength == unknownLength && m_receivedLength < m_contentLength) {
        onError(std::make_exception_ptr(
            HttpProtocolError(QStringLiteral("Connection closed after %1 of %2 bytes (%3)")
                                  .arg(m_receivedLength)
                                  .arg(m_contentLength)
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
    m_response->disconnect(this);
    m_response->abort();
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
