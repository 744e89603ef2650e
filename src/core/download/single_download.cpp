#include "download/single_download.h"

#include "download/background_sha256.h"
#include "download/broken_transfer.h"
#include "download/cancel_exception.h"
#include "download/logic_exception.h"
#include "download/part_file.h"
#include "download/resume_validator.h"
#include "logging/logger.h"
#include "net/content_coding.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "net/http_reply.h"
#include "net/network_error.h"
#include "text/localized_texts.h"

#include <QFileInfo>

namespace torvane {

namespace {

// Held for the program beyond what it has read, so a disk slower than the network pauses the
// transfer instead of filling memory.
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

// A failure that asking again may cure: the connection, not the server's answer or the disk.
bool isTransient(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RedirectError&) {
        return false;
    } catch (...) {
        return errorIsNetworkError(error);
    }
}

struct ContentRange {
    qint64 first = 0;
    qint64 total = SingleDownload::unknownLength;
};

// "bytes FIRST-LAST/TOTAL" (TOTAL may be "*").
std::optional<ContentRange> contentRangeOf(const QByteArray& field) {
    const QByteArray text = field.trimmed();
    if (!text.startsWith("bytes ")) {
        return std::nullopt;
    }
    const qsizetype dash = text.indexOf('-');
    const qsizetype slash = text.indexOf('/');
    if (dash < 0 || slash < dash) {
        return std::nullopt;
    }
    bool firstOk = false;
    bool lastOk = false;
    ContentRange range;
    range.first = text.mid(6, dash - 6).trimmed().toLongLong(&firstOk);
    text.mid(dash + 1, slash - dash - 1).trimmed().toLongLong(&lastOk);
    const QByteArray total = text.mid(slash + 1).trimmed();
    if (!firstOk || !lastOk) {
        return std::nullopt;
    }
    if (total != "*") {
        bool totalOk = false;
        range.total = total.toLongLong(&totalOk);
        if (!totalOk) {
            return std::nullopt;
        }
    }
    return range;
}

QString lengthText(qint64 length) {
    return length == SingleDownload::unknownLength ? QStringLiteral("?") : QString::number(length);
}

std::exception_ptr fileError(const LocalizedText& what, const PartFile& file) {
    const FileSystemError error(what, file.fileName(), file.errorString());
    if (const std::optional<FolderProblem> problem = file.folderProblem()) {
        return std::make_exception_ptr(
            StorageError(*problem, QFileInfo(file.fileName()).absolutePath(), error.message(),
                         error.message(Language::French)));
    }
    return std::make_exception_ptr(error);
}

} // namespace

SingleDownload::SingleDownload(HttpClient& network, ProgressCallback onProgress, QString filePath,
                               QUrl uri, NetworkSettings settings)
    : m_network(network)
    , m_settings(settings)
    , m_onProgress(std::move(onProgress))
    , m_filePath(std::move(filePath))
    , m_kind(m_filePath)
    , m_uri(std::move(uri)) {
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] { sendRequest(m_receivedLength); });
}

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
        // Some servers refuse HEAD, and some filters drop it, yet the file is served: the GET
        // gives the final word.
        if (!isHttpStatusError(error) && !isTransient(error)) {
            std::rethrow_exception(error);
        }
        static const Logger logger(QStringLiteral("Torvane"));
        logger.fine(QStringLiteral("The length of %1 is left to its download: %2")
                        .arg(m_uri.toDisplayString(), errorText(error)));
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

void SingleDownload::setExpectedSha256(QByteArray digest) {
    if (m_startCalled) {
        throw LogicException(QStringLiteral("The checksum is expected after the start."));
    }
    m_expectedSha256 = std::move(digest);
    m_hash = std::make_unique<BackgroundSha256>();
}

void SingleDownload::cancel() {
    m_cancelled = true;
    m_pause.stop();
    if (m_probe) {
        m_probe->abort();
    }
    const auto cancelled = std::make_exception_ptr(CancelException());
    // A start() still waiting for the answer resumes first, before the completion lets the
    // job's owners drop it.
    m_responseArrival.fail(cancelled);
    if (!m_completer.isEnded()) {
        onError(cancelled);
    }
}

void SingleDownload::sendRequest(std::optional<qint64> rangeFrom) {
    HttpRequest request;
    request.url = m_uri;
    request.inactivityTimeout = m_settings.inactivityTimeout;
    request.readBufferSize = readBufferSize;
    request.wholeFile = true;
    if (rangeFrom) {
        request.rangeFrom = rangeFrom;
        request.ifRange = m_validator;
    }
    m_response.reset(m_network.send(std::move(request)));
    HttpReply* reply = m_response.get();
    connect(reply, &HttpReply::headReceived, this, &SingleDownload::onHeadReceived);
    connect(reply, &HttpReply::readyRead, this, &SingleDownload::onReceivedData);
    connect(reply, &HttpReply::finished, this, &SingleDownload::onFinished);
}

void SingleDownload::onHeadReceived() {
    // Only the bytes as the server holds them are asked for: a coding of them is no setup.
    const QString coding = contentCodingOf(m_response->head());
    if (!coding.isEmpty() && !isFormatOfFile(coding, QFileInfo(m_filePath).fileName())) {
        const std::exception_ptr error = codedAnswerError(coding, m_uri);
        if (m_hasResponse) {
            onError(error);
        } else {
            failRequest(error);
        }
        return;
    }
    if (m_hasResponse) {
        acceptResumedResponse();
    } else {
        acceptResponse();
    }
}

void SingleDownload::acceptResponse() {
    if (const std::optional<FileKind::Mismatch> came =
            m_kind.mismatchOfType(m_response->head().field("Content-Type"))) {
        failRequest(notTheFile(*came));
        return;
    }
    auto file = std::make_unique<PartFile>(m_filePath);
    if (!file->open()) {
        failRequest(fileError(texts::cannotCreateFile, *file));
        return;
    }
    m_announcedLength = m_response->contentLength();
    rememberValidator();
    m_file = std::move(file);
    m_hasResponse = true;
    m_responseArrival.fulfil();
}

void SingleDownload::acceptResumedResponse() {
    const HttpResponseHead& head = m_response->head();
    if (head.status == 200) {
        acceptWholeFileAgain();
        return;
    }
    const QByteArray contentRange = head.field("Content-Range");
    const std::optional<ContentRange> range = contentRangeOf(contentRange);
    const bool sameTotal =
        range && (m_announcedLength == unknownLength || range->total == m_announcedLength);
    if (!range || range->first != m_receivedLength || !sameTotal) {
        onError(std::make_exception_ptr(HttpProtocolError(
            texts::resumptionRefused, m_uri.toDisplayString(), QString::number(m_receivedLength),
            lengthText(m_announcedLength), u'"' + QString::fromLatin1(contentRange) + u'"')));
        return;
    }
    if (m_announcedLength == unknownLength) {
        m_announcedLength = range->total;
    }
}

// A 200 to a resumption is the whole file again, as the server holds it now (it changed, or the
// server ignores ranges): the part file starts over. Unless it is not whole after all: a slice
// (it names its range), or the same file by its validator at another length.
void SingleDownload::acceptWholeFileAgain() {
    const HttpResponseHead& head = m_response->head();
    const qint64 length = m_response->contentLength();
    const qint64 knownLength = m_announcedLength != unknownLength ? m_announcedLength
                               : m_contentLength > 0              ? m_contentLength
                                                                  : unknownLength;
    const bool sameFile = namesFileBy(head, m_validator);
    const LocalizedText* refusal = nullptr;
    QString refused;
    if (!head.field("Content-Range").isNull()) {
        refusal = &texts::resumedPartAsWhole;
        refused = QString::fromLatin1(head.field("Content-Range"));
    } else if (sameFile && knownLength != unknownLength && length != unknownLength &&
               length != knownLength) {
        refusal = &texts::resumedOtherLength;
        refused = QString::number(length);
    }
    if (const std::optional<FileKind::Mismatch> came =
            m_kind.mismatchOfType(head.field("Content-Type"))) {
        onError(notTheFile(*came));
        return;
    }
    if (refusal) {
        const QString address = m_uri.toDisplayString();
        const QString from = QString::number(m_receivedLength);
        const QString of = lengthText(knownLength);
        onError(std::make_exception_ptr(HttpProtocolError(
            texts::resumptionRefused.english.arg(address, from, of, refusal->english.arg(refused)),
            texts::resumptionRefused.french.arg(address, from, of, refusal->french.arg(refused)))));
        return;
    }
    if (!m_file->restart()) {
        onError(fileError(texts::cannotWriteFile, *m_file));
        return;
    }
    m_receivedLength = 0;
    m_attemptStart = 0;
    m_firstBytes.clear();
    if (m_hash) {
        m_hash->reset();
    }
    // The same file without a length of its own must still come to the length it had.
    m_announcedLength = sameFile && length == unknownLength ? knownLength : length;
    rememberValidator();
    reportProgress();
}

void SingleDownload::rememberValidator() {
    m_validator = resumeValidator(m_response->head());
}

// Schedules the next attempt when the transfer may go on from where it broke off.
bool SingleDownload::resumeAfter(const std::exception_ptr& error) {
    if (m_validator.isEmpty() || m_resumptions >= maxResumptions ||
        m_receivedLength <= m_attemptStart || !isTransient(error)) {
        return false;
    }
    ++m_resumptions;
    static const Logger logger(QStringLiteral("Torvane"));
    logger.info(QStringLiteral("Resuming %1 at %2 of %3 bytes (attempt %4 of %5)")
                    .arg(m_uri.toDisplayString())
                    .arg(m_receivedLength)
                    .arg(lengthText(m_announcedLength))
                    .arg(m_resumptions)
                    .arg(maxResumptions));
    cancelSubscription();
    m_attemptStart = m_receivedLength;
    m_pause.start(m_settings.resumePause * (1 << (m_resumptions - 1)));
    Q_EMIT resuming(m_resumptions);
    return true;
}

void SingleDownload::onReceivedData() {
    if (!m_file) {
        return;
    }
    while (m_response && m_response->bytesAvailable() > 0) {
        const QByteArrayView chunk = m_response->unread();
        if (m_kind.hasSignature() && m_firstBytes.size() < FileKind::examinedBytes) {
            m_firstBytes.append(
                chunk.first(std::min(chunk.size(), FileKind::examinedBytes - m_firstBytes.size())));
            if (m_firstBytes.size() == FileKind::examinedBytes && !firstBytesFit()) {
                return;
            }
        }
        m_receivedLength += chunk.size();
        if (!m_file->write(chunk)) {
            onError(fileError(texts::cannotWriteFile, *m_file));
            return;
        }
        if (m_hash) {
            m_hash->addData(chunk);
        }
        m_response->discard(chunk.size());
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
                          : std::make_exception_ptr(
                                HttpProtocolError(texts::noAnswer, m_uri.toDisplayString())));
        return;
    }
    onReceivedData();
    if (m_completer.isEnded()) {
        return;
    }
    if (const std::exception_ptr error = m_response->error()) {
        if (!resumeAfter(error)) {
            onError(brokenOff(error));
        }
        return;
    }
    // The reply's framing says the attempt's body is whole; after resumptions, the pieces must
    // make up the whole length.
    if (m_announcedLength != unknownLength && m_receivedLength != m_announcedLength) {
        onError(std::make_exception_ptr(
            HttpProtocolError(texts::receivedPartOfFile, QString::number(m_receivedLength),
                              QString::number(m_announcedLength), m_uri.toDisplayString())));
        return;
    }
    // A body framed by nothing but the end of the connection ends the same way whole or cut: it
    // must reach the probed length (a longer one is kept).
    if (m_announcedLength == unknownLength && m_receivedLength < m_contentLength) {
        onError(brokenOff(std::make_exception_ptr(
            HttpProtocolError(texts::connectionClosedAfter, QString::number(m_receivedLength),
                              QString::number(m_contentLength), m_uri.toDisplayString()))));
        return;
    }
    // A body shorter than the bytes its kind is judged by is judged now.
    if (m_kind.hasSignature() && m_firstBytes.size() < FileKind::examinedBytes &&
        !firstBytesFit()) {
        return;
    }
    onDownloadedDone();
}

// A connection that failed once bytes were stored is said as a transfer that broke off, with how
// much came: the server delivered, so it is not one that cannot be reached.
std::exception_ptr SingleDownload::brokenOff(const std::exception_ptr& error) const {
    if (m_receivedLength <= 0 || !isTransient(error)) {
        return error;
    }
    return brokenTransferError(error, m_receivedLength);
}

bool SingleDownload::firstBytesFit() {
    if (const std::optional<FileKind::Mismatch> came = m_kind.mismatchOfStart(m_firstBytes)) {
        onError(notTheFile(*came));
        return false;
    }
    return true;
}

std::exception_ptr SingleDownload::notTheFile(const FileKind::Mismatch& came) const {
    const QString name = QFileInfo(m_filePath).fileName();
    const QString address = m_uri.toDisplayString();
    return std::make_exception_ptr(
        FormatError(texts::serverSentInstead.english.arg(came.english, name, address),
                    texts::serverSentInstead.french.arg(came.french, name, address)));
}

void SingleDownload::onDownloadedDone() {
    cancelSubscription();
    if (m_hash && m_hash->result() != m_expectedSha256) {
        if (!downloadAgainAfterFailedCheck()) {
            onError(std::make_exception_ptr(
                ChecksumError(texts::setupDoesNotMatchChecksum, m_uri.toDisplayString())));
        }
        return;
    }
    // commit() renames the complete temporary file over the target; on failure the temporary
    // file goes with the PartFile.
    if (!m_file->commit()) {
        const std::exception_ptr error = fileError(texts::cannotWriteFile, *m_file);
        m_file.reset();
        m_completer.fail(error);
        return;
    }
    m_file.reset();
    m_completer.fulfil();
}

// The bytes of a resumed transfer may be those of two versions of the file, or of a server that
// misreads ranges: once, the whole file is asked for again, from its first byte.
bool SingleDownload::downloadAgainAfterFailedCheck() {
    if (m_resumptions == 0 || m_downloadedAgain) {
        return false;
    }
    m_downloadedAgain = true;
    static const Logger logger(QStringLiteral("Torvane"));
    logger.info(QStringLiteral("%1 does not match its checksum after %2 resumptions: downloading "
                               "it again from its first byte")
                    .arg(m_uri.toDisplayString())
                    .arg(m_resumptions));
    if (!m_file->restart()) {
        onError(fileError(texts::cannotWriteFile, *m_file));
        return true;
    }
    m_receivedLength = 0;
    m_attemptStart = 0;
    m_firstBytes.clear();
    m_hash->reset();
    reportProgress();
    // Answered with a 200, taken as the whole file again.
    sendRequest();
    return true;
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
