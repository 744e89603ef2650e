#include "net/http_response_parser.h"

#include "text/localized_texts.h"

#include <limits>

namespace torvane {

namespace {

// A chunk-size line or trailer field longer than this is no honest server's.
constexpr qsizetype maxLineBytes = 8 * 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) {
        return false;
    }
    return QByteArrayView("\"(),/:;<=>?@[\\]{}").indexOf(c) < 0;
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (isBlank(text.front()) || text.front() == '\r')) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && (isBlank(text.back()) || text.back() == '\r')) {
        text.chop(1);
    }
    return text;
}

// The length of the line at the front of `input`, terminator included, or -1 while incomplete.
qsizetype lineLength(const QByteArray& input) {
    const qsizetype lf = input.indexOf('\n');
    return lf < 0 ? -1 : lf + 1;
}

// The line without its CR LF or LF.
QByteArrayView lineText(const QByteArray& input, qsizetype length) {
    QByteArrayView line(input.constData(), length - 1);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

// The comma-separated items of every field of that name, lower-cased and trimmed.
QList<QByteArray> listItems(const HttpResponseHead& head, QByteArrayView name) {
    QList<QByteArray> items;
    for (const auto& [fieldName, value] : head.fields) {
        if (fieldName.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& item : value.split(',')) {
            const QByteArrayView text = trimmed(item);
            if (!text.isEmpty()) {
                items.append(text.toByteArray().toLower());
            }
        }
    }
    return items;
}

bool parseDecimal(QByteArrayView text, qint64& value) {
    if (text.isEmpty()) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        if (value > (std::numeric_limits<qint64>::max() - (c - '0')) / 10) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

QByteArray HttpResponseHead::field(QByteArrayView name) const {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

HttpResponseParser::HttpResponseParser(bool bodyless)
    : m_bodyless(bodyless) {}

HttpResponseParser::State HttpResponseParser::parse(QByteArray& input, QByteArray& body) {
    if (!input.isEmpty()) {
        m_receivedAnything = true;
    }
    while (m_state == State::ReadingHead) {
        if (!parseHead(input)) {
            return m_state;
        }
    }
    if (m_state == State::ReadingBody) {
        parseBody(input, body);
    }
    return m_state;
}

HttpResponseParser::State HttpResponseParser::endOfInput() {
    if (m_state == State::ReadingHead) {
        return fail(m_receivedAnything ? texts::connectionClosedInHead
                                       : texts::connectionClosedBeforeAnswer);
    }
    if (m_state != State::ReadingBody) {
        return m_state;
    }
    switch (m_framing) {
    case Framing::UntilClose:
        m_state = State::Complete;
        return m_state;
    case Framing::Length:
        return fail(texts::connectionClosedPartWay, QString::number(m_bodyReceived),
                    QString::number(m_contentLength));
    default:
        return fail(texts::connectionClosedBeforeLastChunk, QString::number(m_bodyReceived));
    }
}

// Reads one head if it is all there: true when it was read (an interim one is then skipped),
// false when more input is needed or the head is malformed.
bool HttpResponseParser::parseHead(QByteArray& input) {
    // Empty lines before a status line (a server's stray line end after its last answer) carry
    // nothing.
    qsizetype blank = 0;
    while (blank < input.size() &&
           (input[blank] == '\n' ||
            (input[blank] == '\r' && blank + 1 < input.size() && input[blank + 1] == '\n'))) {
        blank += input[blank] == '\n' ? 1 : 2;
    }
    input.remove(0, blank);
    // Bytes that cannot begin a status line fail at once rather than when a line end comes, if
    // ever: a body left over on the connection (a HEAD answered with one) is no answer.
    static constexpr QByteArrayView statusLineStart("HTTP/1.");
    const QByteArrayView start(input.constData(), std::min(input.size(), statusLineStart.size()));
    if (start != "\r" && !statusLineStart.startsWith(start)) {
        fail(texts::answerIsNotHttp);
        return false;
    }
    m_answerBegan = m_answerBegan || start.size() == statusLineStart.size();
    // A line holding nothing but its terminator ends the head.
    qsizetype headLength = -1;
    for (qsizetype lineStart = 0;;) {
        const qsizetype lf = input.indexOf('\n', lineStart);
        if (lf < 0) {
            break;
        }
        const qsizetype lineBytes = lf - lineStart;
        if (lineStart > 0 && (lineBytes == 0 || (lineBytes == 1 && input[lineStart] == '\r'))) {
            headLength = lf + 1;
            break;
        }
        lineStart = lf + 1;
    }
    if (headLength < 0) {
        if (input.size() > maxHeadBytes) {
            fail(texts::answerHeadTooLong, QString::number(maxHeadBytes));
        }
        return false;
    }
    if (headLength > maxHeadBytes) {
        fail(texts::answerHeadTooLong, QString::number(maxHeadBytes));
        return false;
    }

    m_head = {};
    QByteArrayView rest(input.constData(), headLength);
    bool first = true;
    while (!rest.isEmpty()) {
        const qsizetype lf = rest.indexOf('\n');
        QByteArrayView line = rest.first(lf);
        rest = rest.sliced(lf + 1);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            break;
        }
        // A carriage return inside a line could end it for another reader (a value echoed into
        // a request, a log line), and NUL ends C strings: HTTP forbids both there.
        if (line.contains('\r') || line.contains('\0')) {
            fail(texts::answerHeadHoldsControl);
            return false;
        }
        if (first) {
            first = false;
            // HTTP/1.x SSS[ reason]
            if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[8] != ' ' ||
                (line[7] != '0' && line[7] != '1') || (line.size() > 12 && line[12] != ' ')) {
                fail(texts::answerIsNotHttp);
                return false;
            }
            qint64 status = 0;
            if (!parseDecimal(line.sliced(9, 3), status) || status < 100) {
                fail(texts::answerHasNoValidStatus);
                return false;
            }
            m_head.status = static_cast<int>(status);
            m_head.http10 = line[7] == '0';
            m_head.reason =
                line.size() > 13 ? trimmed(line.sliced(13)).toByteArray() : QByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || isBlank(line.front())) {
            fail(texts::answerHeadMalformedField);
            return false;
        }
        const QByteArrayView name = line.first(colon);
        for (const char c : name) {
            if (!isTokenChar(c)) {
                fail(texts::answerHeadMalformedField);
                return false;
            }
        }
        m_head.fields.append({name.toByteArray(), trimmed(line.sliced(colon + 1)).toByteArray()});
    }
    input.remove(0, headLength);

    if (m_head.status >= 100 && m_head.status <= 199) {
        if (m_head.status == 101) {
            fail(texts::answerSwitchedProtocols);
            return false;
        }
        // An interim answer: the final one follows on the same connection.
        return true;
    }
    return acceptHead();
}

// Reads the framing of the final head; false when it is unusable.
bool HttpResponseParser::acceptHead() {
    const QList<QByteArray> connection = listItems(m_head, "Connection");
    m_keepAlive = m_head.http10 ? connection.contains("keep-alive") : !connection.contains("close");

    qint64 length = unknownLength;
    for (const QByteArray& item : listItems(m_head, "Content-Length")) {
        qint64 value = 0;
        if (!parseDecimal(item, value)) {
            fail(texts::answerLengthNotANumber, QString::fromLatin1(item));
            return false;
        }
        if (length != unknownLength && value != length) {
            fail(texts::answerAnnouncesTwoLengths, QString::number(length), QString::number(value));
            return false;
        }
        length = value;
    }

    const QList<QByteArray> codings = listItems(m_head, "Transfer-Encoding");
    if (!codings.isEmpty() && (codings.size() != 1 || codings.front() != "chunked")) {
        fail(texts::answerUnknownTransferCoding, QString::fromLatin1(codings.join(", ")));
        return false;
    }

    m_state = State::ReadingBody;
    if (m_bodyless || m_head.status == 204 || m_head.status == 304) {
        m_contentLength = codings.isEmpty() ? length : unknownLength;
        m_framing = Framing::None;
        m_state = State::Complete;
    } else if (!codings.isEmpty()) {
        // A length beside chunks is ambiguous: the chunks frame the body, and the connection is
        // not trusted with another request.
        m_framing = Framing::Chunked;
        m_keepAlive = m_keepAlive && length == unknownLength;
    } else if (length != unknownLength) {
        m_contentLength = length;
        m_framing = Framing::Length;
        if (length == 0) {
            m_state = State::Complete;
        }
    } else {
        m_framing = Framing::UntilClose;
        m_keepAlive = false;
    }
    return true;
}

void HttpResponseParser::parseBody(QByteArray& input, QByteArray& body) {
    switch (m_framing) {
    case Framing::Length:
        take(input, m_contentLength - m_bodyReceived, body);
        if (m_bodyReceived == m_contentLength) {
            m_state = State::Complete;
        }
        break;
    case Framing::UntilClose:
        take(input, input.size(), body);
        break;
    case Framing::Chunked:
        parseChunked(input, body);
        break;
    case Framing::None:
        break;
    }
}

void HttpResponseParser::parseChunked(QByteArray& input, QByteArray& body) {
    while (m_state == State::ReadingBody && !input.isEmpty()) {
        switch (m_chunkStep) {
        case ChunkStep::Size: {
            const qsizetype length = lineLength(input);
            if (length < 0 || length > maxLineBytes) {
                if (length > maxLineBytes || (length < 0 && input.size() > maxLineBytes)) {
                    fail(texts::answerMalformedChunk);
                }
                return;
            }
            const QByteArrayView line = lineText(input, length);
            qint64 size = 0;
            qsizetype digits = 0;
            for (; digits < line.size() && hexDigit(line[digits]) >= 0; ++digits) {
                if (size > (std::numeric_limits<qint64>::max() >> 4)) {
                    fail(texts::answerMalformedChunk);
                    return;
                }
                size = size * 16 + hexDigit(line[digits]);
            }
            const QByteArrayView after = trimmed(line.sliced(digits));
            if (digits == 0 || (!after.isEmpty() && !after.startsWith(';'))) {
                fail(texts::answerMalformedChunk);
                return;
            }
            input.remove(0, length);
            m_chunkLeft = size;
            m_chunkStep = size == 0 ? ChunkStep::Trailer : ChunkStep::Data;
            break;
        }
        case ChunkStep::Data:
            take(input, m_chunkLeft, body);
            if (m_chunkLeft == 0) {
                m_chunkStep = ChunkStep::DataEnd;
            }
            break;
        case ChunkStep::DataEnd:
            if (input.startsWith("\r\n") || input.startsWith('\n')) {
                input.remove(0, input.startsWith('\n') ? 1 : 2);
                m_chunkStep = ChunkStep::Size;
            } else if (input != "\r") {
                fail(texts::answerMalformedChunk);
            } else {
                return;
            }
            break;
        case ChunkStep::Trailer: {
            const qsizetype length = lineLength(input);
            if (length < 0) {
                if (m_trailerBytes + input.size() > maxHeadBytes) {
                    fail(texts::answerTrailerTooLong, QString::number(maxHeadBytes));
                }
                return;
            }
            m_trailerBytes += length;
            if (m_trailerBytes > maxHeadBytes) {
                fail(texts::answerTrailerTooLong, QString::number(maxHeadBytes));
                return;
            }
            const bool last = lineText(input, length).isEmpty();
            input.remove(0, length);
            if (last) {
                m_state = State::Complete;
            }
            break;
        }
        }
    }
}

void HttpResponseParser::take(QByteArray& input, qint64 count, QByteArray& body) {
    const qsizetype n = static_cast<qsizetype>(std::min<qint64>(count, input.size()));
    if (n <= 0) {
        return;
    }
    if (body.isEmpty() && n == input.size()) {
        body.swap(input);
    } else {
        body.append(input.constData(), n);
        input.remove(0, n);
    }
    m_bodyReceived += n;
    if (m_framing == Framing::Chunked) {
        m_chunkLeft -= n;
    }
}

HttpResponseParser::State HttpResponseParser::failWith(QString english, QString french) {
    m_error = std::move(english);
    m_frenchError = std::move(french);
    m_state = State::Failed;
    return m_state;
}

} // namespace torvane
