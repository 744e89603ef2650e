#pragma once

#include "download/completion.h"
#include "download/file_kind.h"
#include "net/delete_later.h"
#include "net/network_settings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace torvane {

class HttpClient;
class HttpReply;
class BackgroundSha256;
class PartFile;

// Fetches one file over HTTP into one local path, streaming the body to disk chunk by chunk.
//
// Calling order: construct, optionally retrieveLength(), start() once, then wait on
// completion(); abort() at any time once the response has arrived. The body goes to a temporary
// file in the folder of `filePath` that replaces it only once the body is complete, so a failed
// or aborted transfer leaves an earlier file of that name untouched and no partial file behind.
// The file is stored byte for byte as the server holds it: no content coding is asked for or
// undone, and only a whole answer (status 200, its framing complete) is kept, unless it cannot be
// a file of its name's kind (FileKind: a web page in place of a setup), which fails with
// FormatError.
//
// A body that breaks off after bytes were stored is asked for again from where it broke off
// (Range, with If-Range naming the file by the strong validator of its answer: see
// resumeValidator()), at most maxResumptions times, each only while the attempt before brought
// new bytes, after pauses that double from NetworkSettings::resumePause. A 206 that continues at
// the right byte of the same total goes on in the same part file; a 200 without a Content-Range
// (the file changed, or ranges are ignored) starts the part file over, and must come to the length
// known when it names the same file; anything else fails. An answer without a strong validator
// is not resumed, nor are error statuses and file errors: what is stored is one version of the
// file, never the head of one and the tail of another.
//
// Keep the job alive until its completion has ended (the download manager does so for the jobs
// it runs); a job destroyed earlier stops its transfer and leaves its waiters waiting.
class SingleDownload : public QObject {
    Q_OBJECT
public:
    // Called after every chunk with the received length divided by the probed one: negative
    // when no length was announced (a length of 0 counts as none), above 1 when the body is
    // longer than the probe said.
    using ProgressCallback = std::function<void(double fraction)>;

    static constexpr qint64 unknownLength = -1;
    static constexpr int maxResumptions = 5;

    // Nothing is sent and no file is touched yet.
    SingleDownload(HttpClient& network, ProgressCallback onProgress, QString filePath, QUrl uri,
                   NetworkSettings settings = {});
    ~SingleDownload() override;

    const QUrl& uri() const { return m_uri; }
    const QString& filePath() const { return m_filePath; }
    // 0 until probed, unknownLength when the server announces no length.
    qint64 contentLength() const { return m_contentLength; }
    qint64 receivedLength() const { return m_receivedLength; }
    // The response to the GET has arrived and its body is being stored: abort() is allowed.
    bool hasResponse() const { return m_hasResponse; }
    bool hasEnded() const { return m_completer.isEnded(); }

    // The length the server announces for the file, probed with one HEAD request unless already
    // known. A HEAD refused with an error status, or lost on its way (the connection refused,
    // dropped or silent, an answer that breaks the protocol), yields unknownLength and leaves the
    // verdict to the GET, as servers and filters that do not serve HEAD still serve the file.
    // Other failures are thrown (TlsError, RedirectError, CancelException); contentLength() then
    // stays 0.
    QCoro::Task<qint64> retrieveLength();

    // Probes the length if it is still 0, sends the GET and returns once the response has
    // arrived and the file is open. Throws when the probe or the request fails, when the server
    // answers an error status (HttpStatusError) or anything but the whole file (a 206 slice, a
    // 204, conflicting lengths: HttpProtocolError), or when the file cannot be created
    // (FileSystemError); the completion then fails with the same error. Redirects are followed,
    // unless they loop or lead from https to http (RedirectError). A second call throws
    // LogicException.
    QCoro::Task<void> start();

    // Returns when the file has been written completely and put in place; throws the transfer's
    // error (a body whose framing did not end, or that ends short of the probed length when
    // nothing but the end of the connection framed it, is an HttpProtocolError), or
    // CancelException after an abort. A connection that fails once bytes were stored, and is not
    // resumed, fails as brokenTransferError() says: what happened, after how much. This is the only
    // signal of the job's end, and it ends exactly once.
    QCoro::Task<void> completion() { return m_completer.wait(); }

    // Before start(): the stored file must have this SHA-256 (32 bytes). Its bytes are hashed as
    // they are written, across resumptions, and a file that differs fails the completion with
    // ChecksumError before it is put in place: nothing is stored. A file that was resumed and
    // differs is first downloaded once more from its first byte, and judged by that download.
    void setExpectedSha256(QByteArray digest);

    // Stops the transfer, removes the partial file and fails the completion with
    // CancelException. Once the completion has ended it changes nothing: a complete file stays.
    // Throws LogicException while the response has not arrived.
    QCoro::Task<void> abort();

    // Stops the job at whatever stage it is, a length probe or a request still waiting for its
    // answer included: the completion fails with CancelException unless it has ended, a pending
    // or later retrieveLength() or start() throws it, and no partial file stays.
    void cancel();

Q_SIGNALS:
    // The transfer broke off and is asked for again from where it stopped: the `attempt`th
    // resumption of at most maxResumptions, after its pause.
    void resuming(int attempt);

private:
    void sendRequest(std::optional<qint64> rangeFrom = std::nullopt);
    void onHeadReceived();
    void acceptResponse();
    void acceptResumedResponse();
    void acceptWholeFileAgain();
    void rememberValidator();
    bool resumeAfter(const std::exception_ptr& error);
    void onReceivedData();
    void onFinished();
    std::exception_ptr brokenOff(const std::exception_ptr& error) const;
    // Whether the body's first bytes can begin a file of its kind; fails the job when not.
    bool firstBytesFit();
    // The failure of an answer that is not the file: `came` says what it is.
    std::exception_ptr notTheFile(const FileKind::Mismatch& came) const;
    void onDownloadedDone();
    bool downloadAgainAfterFailedCheck();
    void onError(std::exception_ptr error);
    void failRequest(std::exception_ptr error);
    void cancelSubscription();
    void reportProgress() const;

    HttpClient& m_network;
    NetworkSettings m_settings;
    ProgressCallback m_onProgress;
    QString m_filePath;
    FileKind m_kind;
    QUrl m_uri;
    qint64 m_contentLength = 0;
    qint64 m_receivedLength = 0;
    // The length the GET response announces, which the body must match.
    qint64 m_announcedLength = unknownLength;
    bool m_startCalled = false;
    bool m_hasResponse = false;
    bool m_cancelled = false;
    // What the server names the file by, for If-Range; empty when the transfer cannot resume.
    QByteArray m_validator;
    // The stored length when the current attempt began.
    qint64 m_attemptStart = 0;
    int m_resumptions = 0;
    // Whether the file has been asked for again after a resumed transfer failed its check.
    bool m_downloadedAgain = false;
    // The body's first bytes, as many as its kind is judged by.
    QByteArray m_firstBytes;
    QTimer m_pause;
    QPointer<HttpReply> m_probe;
    LaterDeleted<HttpReply> m_response;
    std::unique_ptr<PartFile> m_file;
    QByteArray m_expectedSha256;
    // The hash of the bytes stored so far, while a digest is expected.
    std::unique_ptr<BackgroundSha256> m_hash;
    Completion m_responseArrival;
    Completion m_completer;
};

} // namespace torvane
