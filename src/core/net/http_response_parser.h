#pragma once

#include "text/language.h"
#include "text/localized_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

namespace torvane {

// The head of an HTTP/1.x response: its status line and header fields as received.
struct HttpResponseHead {
    int status = 0;
    QByteArray reason;
    bool http10 = false;
    // Names as sent, values without surrounding blanks, in the order received.
    QList<std::pair<QByteArray, QByteArray>> fields;

    // The value of the first field of that name (names compare without case); null when absent.
    QByteArray field(QByteArrayView name) const;
};

// Reads one HTTP/1.x response from the bytes of a connection and tells, by the message's own
// framing (its announced length, its last chunk, or the end of the connection when it announces
// neither), whether the body arrived whole. Interim 1xx heads are skipped, as HTTP requires.
//
// Content codings are not undone: the body is the bytes the server sent. A transfer coding other
// than chunked, conflicting lengths and malformed heads (a carriage return or a NUL inside one of
// their lines among them) or chunks fail.
class HttpResponseParser {
public:
    enum class State { ReadingHead, ReadingBody, Complete, Failed };

    static constexpr qint64 unknownLength = -1;
    // A head (status line and fields) longer than this fails, so a server cannot fill memory.
    static constexpr qsizetype maxHeadBytes = 64 * 1024;

    // `bodyless`: the request was HEAD, whose answer has no body whatever its fields announce.
    explicit HttpResponseParser(bool bodyless = false);

    // Takes what it can from the front of `input`, removing what it used, and appends body bytes
    // to `body`. Bytes after the end of the response stay in `input`.
    State parse(QByteArray& input, QByteArray& body);
    // The connection ended: a body delimited by the end of the connection is now complete;
    // anything else unfinished fails.
    State endOfInput();

    State state() const { return m_state; }
    // The final head; valid once the state is past ReadingHead.
    const HttpResponseHead& head() const { return m_head; }
    // Why the response failed, without the address: in English, and in a language.
    const QString& error() const { return m_error; }
    const QString& error(Language language) const {
        return language == Language::French ? m_frenchError : m_error;
    }
    // The length the final head announces, or unknownLength.
    qint64 contentLength() const { return m_contentLength; }
    qint64 bodyReceived() const { return m_bodyReceived; }
    // Some byte of the response arrived (an interim head counts).
    bool receivedAnything() const { return m_receivedAnything; }
    // The bytes received begin as an HTTP/1.x answer does ("HTTP/1."), whatever follows.
    bool answerBegan() const { return m_answerBegan; }
    // The connection may carry another request once this response is complete.
    bool keepAlive() const { return m_keepAlive; }

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    bool parseHead(QByteArray& input);
    bool acceptHead();
    void parseBody(QByteArray& input, QByteArray& body);
    void parseChunked(QByteArray& input, QByteArray& body);
    void take(QByteArray& input, qint64 count, QByteArray& body);
    // Fails with `why`, its "%1", "%2"... replaced by `values`.
    template <typename... Values>
    State fail(const LocalizedText& why, const Values&... values) {
        return failWith(why.english.arg(values...), why.french.arg(values...));
    }
    State fail(const LocalizedText& why) { return failWith(why.english, why.french); }
    State failWith(QString english, QString french);

    bool m_bodyless;
    State m_state = State::ReadingHead;
    HttpResponseHead m_head;
    QString m_error;
    QString m_frenchError;
    Framing m_framing = Framing::None;
    ChunkStep m_chunkStep = ChunkStep::Size;
    qint64 m_contentLength = unknownLength;
    qint64 m_bodyReceived = 0;
    qint64 m_chunkLeft = 0;
    qsizetype m_trailerBytes = 0;
    bool m_receivedAnything = false;
    bool m_answerBegan = false;
    bool m_keepAlive = true;
};

} // namespace torvane
