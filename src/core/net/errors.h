#pragma once

#include "platform/folder_problem.h"
#include "text/language.h"
#include "text/localized_text.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

namespace torvane {

// Every failure Torvane raises carries a text for the user and the log: in English, and in French
// too where it is Torvane's own (a reason the system or a server gives stays as it came).
class Error : public std::exception {
public:
    explicit Error(QString message);
    Error(QString english, QString french);
    // `text` in both languages, its "%1", "%2"... replaced by `values` at once.
    template <typename... Values>
    Error(const LocalizedText& text, const Values&... values)
        : Error(text.english.arg(values...), text.french.arg(values...)) {}

    // In English, as the log has it.
    const QString& message() const { return m_message; }
    const QString& message(Language language) const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_french;
    QByteArray m_what;
};

// The connection could not be made or was lost: refused, unknown host, reset, timed out.
class SocketError : public Error {
public:
    using Error::Error;

    // Whether it says the PC itself is off the network (no route, no name found) rather than
    // that one server could not be reached.
    bool meansOffline() const { return m_offline; }
    SocketError&& offline() && {
        m_offline = true;
        return std::move(*this);
    }
    // Whether the server refused the connection: nothing listens at its address.
    bool meansRefused() const { return m_refused; }
    SocketError&& refused() && {
        m_refused = true;
        return std::move(*this);
    }
    // Whether the server went silent for longer than the inactivity timeout.
    bool meansSilence() const { return m_silent; }
    SocketError&& silent() && {
        m_silent = true;
        return std::move(*this);
    }

private:
    bool m_offline = false;
    bool m_refused = false;
    bool m_silent = false;
};

// The server's answer broke the HTTP protocol (a response cut short, a malformed answer).
class HttpProtocolError : public Error {
public:
    using Error::Error;
};

// Too many or unsafe redirects.
class RedirectError : public HttpProtocolError {
public:
    using HttpProtocolError::HttpProtocolError;
};

// The server answered with a status outside 200-299.
class HttpStatusError : public Error {
public:
    HttpStatusError(int status, QString message);
    template <typename... Values>
    HttpStatusError(int status, const LocalizedText& text, const Values&... values)
        : Error(text, values...)
        , m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// A proxy between the PC and the server failed: refused, not found, silent, asking for
// credentials, or broken off. Not the server's failure nor the PC's: its message names the proxy,
// in either language.
class ProxyError : public Error {
public:
    // `text` says what the proxy did, with "%1" for its host and port and "%2" for `detail`.
    ProxyError(const LocalizedText& text, const QString& proxy, const QString& address,
               const QString& detail = {});
};

// TLS handshake or certificate failure.
class TlsError : public Error {
public:
    using Error::Error;
};

// A file or folder could not be created, written, read, renamed or removed.
class FileSystemError : public Error {
public:
    using Error::Error;
};

// A file could not be stored because its folder takes no file at all: the disk is full, the
// folder is gone or read-only. No other file of a batch can be stored there either.
class StorageError : public FileSystemError {
public:
    StorageError(FolderProblem problem, QString folder, QString english, QString french);

    FolderProblem problem() const { return m_problem; }
    const QString& folder() const { return m_folder; }

private:
    FolderProblem m_problem;
    QString m_folder;
};

// Input that does not have the expected form: a version that is no number, a body that is no text.
class FormatError : public Error {
public:
    using Error::Error;
};

// An answer larger than its request allows: more than `limit()` bytes.
class TooLargeError : public FormatError {
public:
    // `text` in both languages, with "%1" for the address and "%2" for the limit.
    TooLargeError(const LocalizedText& text, const QString& address, qint64 limit)
        : FormatError(text, address, QString::number(limit))
        , m_limit(limit) {}
    qint64 limit() const { return m_limit; }

private:
    qint64 m_limit;
};

// A file whose bytes are not those its checksum names: corrupted, replaced or padded on its way.
class ChecksumError : public Error {
public:
    using Error::Error;
};

// An index out of the range a table allows.
class RangeError : public Error {
public:
    using Error::Error;
};

// A file whose signature is missing, malformed or not made with the expected key.
class SignatureError : public Error {
public:
    using Error::Error;
};

// Failure of a request made by the client that reads the index and the packs file. Its message
// is the inner error's message.
class IndexClientError : public Error {
public:
    explicit IndexClientError(std::exception_ptr inner);
    const std::exception_ptr& inner() const { return m_inner; }

private:
    std::exception_ptr m_inner;
};

// The text of any caught failure: an Error's message, otherwise what the exception says.
QString errorText(const std::exception_ptr& error);
// The same in a language, for the failures Torvane words itself.
QString errorText(const std::exception_ptr& error, Language language);

} // namespace torvane
