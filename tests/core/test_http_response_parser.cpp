#include "net/http_response_parser.h"
#include "test_http_server.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>

using namespace torvane;
using State = HttpResponseParser::State;
using Fault = TestHttpServer::Fault;

namespace {

const char* stateName(State state) {
    switch (state) {
    case State::ReadingHead:
        return "ReadingHead";
    case State::ReadingBody:
        return "ReadingBody";
    case State::Complete:
        return "Complete";
    case State::Failed:
        return "Failed";
    }
    return "?";
}

// What the parser made of a response given in some pieces, then of the connection's end.
struct Outcome {
    State parsed = State::Complete; // once every piece was given
    State ended = State::Complete;  // after endOfInput()
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body = {};
    qint64 contentLength = HttpResponseParser::unknownLength;
    bool keepAlive = true;
    QByteArray leftover = {}; // input the response did not use
    QString error = {};
    bool receivedAnything = true;
    // parse() returned state() and bodyReceived() counted the body appended, after every call.
    bool selfConsistent = true;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

QString describe(const Outcome& o) {
    return QStringLiteral("parsed %1, ended %2, status %3 \"%4\", body \"%5\" (%6 bytes), "
                          "length %7, keep-alive %8, leftover \"%9\", error \"%10\", "
                          "received anything %11, self-consistent %12")
        .arg(QLatin1String(stateName(o.parsed)), QLatin1String(stateName(o.ended)))
        .arg(o.status)
        .arg(QString::fromLatin1(o.reason), QString::fromLatin1(o.body.left(80)))
        .arg(o.body.size())
        .arg(o.contentLength)
        .arg(int(o.keepAlive))
        .arg(QString::fromLatin1(o.leftover.left(80)), o.error)
        .arg(int(o.receivedAnything))
        .arg(int(o.selfConsistent));
}

// Where `actual` departs from `expected`; empty when it does not. The head's values are only
// looked at when the head was read, and the input left over only when the response did not fail;
// `expected.error` is found in the error, and any error does when it is empty for a failure.
QString departure(const Outcome& actual, const Outcome& expected) {
    const bool headRead =
        expected.parsed == State::ReadingBody || expected.parsed == State::Complete;
    const bool sameHead =
        !headRead ||
        (actual.status == expected.status && actual.reason == expected.reason &&
         actual.contentLength == expected.contentLength && actual.keepAlive == expected.keepAlive);
    const bool same =
        actual.parsed == expected.parsed && actual.ended == expected.ended && sameHead &&
        actual.body == expected.body &&
        (expected.parsed == State::Failed || actual.leftover == expected.leftover) &&
        (expected.error.isEmpty() ? actual.error.isEmpty() == (expected.ended != State::Failed)
                                  : actual.error.contains(expected.error)) &&
        actual.receivedAnything == expected.receivedAnything && actual.selfConsistent;
    return same ? QString()
                : QStringLiteral("got      %1\nexpected %2")
                      .arg(describe(actual), describe(expected));
}

Outcome feed(const QList<QByteArrayView>& pieces, bool bodyless) {
    HttpResponseParser parser(bodyless);
    QByteArray input;
    QByteArray body;
    Outcome outcome;
    for (const QByteArrayView piece : pieces) {
        input.append(piece);
        const State state = parser.parse(input, body);
        outcome.selfConsistent = outcome.selfConsistent && state == parser.state() &&
                                 parser.bodyReceived() == body.size();
    }
    outcome.parsed = parser.state();
    outcome.leftover = input;
    outcome.ended = parser.endOfInput();
    outcome.selfConsistent = outcome.selfConsistent && outcome.ended == parser.state() &&
                             parser.bodyReceived() == body.size();
    outcome.status = parser.head().status;
    outcome.reason = parser.head().reason;
    outcome.body = body;
    outcome.contentLength = parser.contentLength();
    outcome.keepAlive = parser.keepAlive();
    outcome.error = parser.error();
    outcome.receivedAnything = parser.receivedAnything();
    return outcome;
}

QList<QByteArrayView> bytesOf(QByteArrayView response) {
    QList<QByteArrayView> bytes;
    for (qsizetype i = 0; i < response.size(); ++i) {
        bytes.append(response.sliced(i, 1));
    }
    return bytes;
}

QByteArray chunkedEncoding(const QByteArray& body, qsizetype chunkBytes) {
    QByteArray encoded;
    for (qsizetype at = 0; at < body.size(); at += chunkBytes) {
        const QByteArray chunk = body.mid(at, chunkBytes);
        encoded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

// Text that differs from byte to byte, so a byte lost or repeated shows.
QByteArray sampleBody(qsizetype size) {
    QByteArray body(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        body[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return body;
}

// What a client of the test server read of one answer.
struct Answer {
    QByteArray raw; // every byte received for it
    State state = State::ReadingHead;
    HttpResponseHead head;
    QByteArray body;
    qint64 contentLength = HttpResponseParser::unknownLength;
    bool keepAlive = false;
    QString error;
    bool closed = false; // the server closed the connection
};

QByteArray request(const QByteArray& method, const QByteArray& path,
                   const QByteArray& fields = {}) {
    return method + " /" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

// One connection to the test server, asked one request after another.
class Client {
public:
    explicit Client(const TestHttpServer& server) {
        m_socket.connectToHost(QHostAddress::LocalHost, server.port());
    }

    // Sends `request` and reads its answer up to its end, or to the connection's; with
    // `toTheEnd`, up to the connection's end in any case.
    Answer ask(const QByteArray& request, bool bodyless = false, bool toTheEnd = false) {
        Answer answer;
        HttpResponseParser parser(bodyless);
        QEventLoop loop;
        const auto read = [&] {
            const QByteArray bytes = m_socket.readAll();
            answer.raw += bytes;
            m_input += bytes;
            const State state = parser.parse(m_input, answer.body);
            if (!toTheEnd && (state == State::Complete || state == State::Failed)) {
                loop.quit();
            }
        };
        const auto ended = [&] {
            read();
            parser.endOfInput();
            answer.closed = true;
            loop.quit();
        };
        const QMetaObject::Connection onRead =
            QObject::connect(&m_socket, &QTcpSocket::readyRead, read);
        const QMetaObject::Connection onEnd =
            QObject::connect(&m_socket, &QTcpSocket::disconnected, ended);
        m_socket.write(request);
        read();
        if (m_socket.state() == QAbstractSocket::UnconnectedState) {
            ended();
        } else if (toTheEnd ||
                   (parser.state() != State::Complete && parser.state() != State::Failed)) {
            loop.exec();
        }
        QObject::disconnect(onRead);
        QObject::disconnect(onEnd);

        answer.state = parser.state();
        answer.head = parser.head();
        answer.contentLength = parser.contentLength();
        answer.keepAlive = parser.keepAlive();
        answer.error = parser.error();
        return answer;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_input;
};

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(TestHttpServer::Fault)

class TestHttpResponseParser : public QObject {
    Q_OBJECT

private slots:
    // Each response, given whole, split in two at every byte and byte by byte (a connection
    // delivers bytes in any pieces), then ended: the outcome is the expected one every time.
    void sameOutcomeHoweverSplit_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("bodyless");
        QTest::addColumn<Outcome>("expected");
        const auto row = [](const char* name, const QByteArray& response, const Outcome& expected,
                            bool bodyless = false) {
            QTest::newRow(name) << response << bodyless << expected;
        };
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
        const QByteArray next = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc";

        // Bodies framed by their length.
        row("length", ok + "Content-Length: 11\r\n\r\nhello world",
            {.body = "hello world", .contentLength = 11});
        row("length 0", ok + "Content-Length: 0\r\n\r\n", {.body = "", .contentLength = 0});
        row("length, the next response after it", ok + "Content-Length: 5\r\n\r\nhello" + next,
            {.body = "hello", .contentLength = 5, .leftover = next});
        row("length, short", ok + "Content-Length: 11\r\n\r\nhello",
            {.parsed = State::ReadingBody,
             .ended = State::Failed,
             .body = "hello",
             .contentLength = 11,
             .error = QStringLiteral("Connection closed after 5 of 11 bytes")});
        row("length, no body", ok + "Content-Length: 200000\r\n\r\n",
            {.parsed = State::ReadingBody,
             .ended = State::Failed,
             .contentLength = 200000,
             .error = QStringLiteral("Connection closed after 0 of 200000 bytes")});
        row("length, leading zeros", ok + "Content-Length: 005\r\n\r\nhello",
            {.body = "hello", .contentLength = 5});
        row("two equal lengths", ok + "Content-Length: 5\r\ncontent-length: 5\r\n\r\nhello",
            {.body = "hello", .contentLength = 5});
        row("two equal lengths in one field", ok + "Content-Length: 5, 5\r\n\r\nhello",
            {.body = "hello", .contentLength = 5});
        row("two different lengths",
            ok + "Content-Length: 1000\r\nContent-Length: 200000\r\n\r\nhello",
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("two lengths (1000 and 200000 bytes)")});
        row("two different lengths in one field", ok + "Content-Length: 1000, 200000\r\n\r\nhello",
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("two lengths (1000 and 200000 bytes)")});
        for (const char* length : {"12abc", "-1", "+5", "0x10", "5 5", "99999999999999999999"}) {
            const QByteArray name = QByteArray("length ") + length;
            row(name.constData(), ok + "Content-Length: " + length + "\r\n\r\nhello",
                {.parsed = State::Failed,
                 .ended = State::Failed,
                 .error = QStringLiteral("length is not a number")});
        }

        // Chunked bodies.
        row("chunked", chunked + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", {.body = "hello world"});
        row("chunked, extensions and upper-case sizes",
            chunked + "5;name=value\r\nhello\r\nB ; a=\"b;c\"\r\n and others\r\n0;last\r\n\r\n",
            {.body = "hello and others"});
        row("chunked, trailer fields",
            chunked + "5\r\nhello\r\n0\r\nChecksum: abc\r\nX-Other: 1\r\n\r\n", {.body = "hello"});
        row("chunked, LF line ends",
            "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n5\nhello\n0\nA: b\n\n",
            {.body = "hello"});
        row("chunked, leading zeros and a size of 16",
            chunked + "0010\r\n0123456789abcdef\r\n0\r\n\r\n", {.body = "0123456789abcdef"});
        row("chunked, no data", chunked + "0\r\n\r\n", {.body = ""});
        row("chunked, the coding named in capitals",
            ok + "Transfer-Encoding: Chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n", {.body = "hi"});
        row("chunked, the next response after it", chunked + "2\r\nhi\r\n0\r\n\r\n" + next,
            {.body = "hi", .leftover = next});
        row("chunked, no last chunk", chunked + "5\r\nhello\r\n",
            {.parsed = State::ReadingBody,
             .ended = State::Failed,
             .body = "hello",
             .error = QStringLiteral("Connection closed after 5 bytes, before the last chunk")});
        row("chunked, no empty line after the last chunk", chunked + "5\r\nhello\r\n0\r\n",
            {.parsed = State::ReadingBody,
             .ended = State::Failed,
             .body = "hello",
             .error = QStringLiteral("before the last chunk")});
        row("chunked and a length: the chunks frame the body",
            ok + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
            {.body = "hello world", .keepAlive = false});
        const Outcome malformedChunk = {.parsed = State::Failed,
                                        .ended = State::Failed,
                                        .error = QStringLiteral("malformed chunk")};
        row("chunk size not hexadecimal", chunked + "zz\r\nhello\r\n0\r\n\r\n", malformedChunk);
        row("chunk size missing", chunked + ";ext\r\nhello\r\n0\r\n\r\n", malformedChunk);
        row("chunk size followed by text", chunked + "5 x\r\nhello\r\n0\r\n\r\n", malformedChunk);
        row("chunk size overflowing", chunked + "fffffffffffffffff\r\nhello\r\n0\r\n\r\n",
            malformedChunk);
        Outcome dataOverrun = malformedChunk;
        dataOverrun.body = "hello";
        row("chunk longer than its size", chunked + "5\r\nhello!\r\n0\r\n\r\n", dataOverrun);
        row("chunk data then CR alone", chunked + "5\r\nhello\rX0\r\n\r\n", dataOverrun);

        // Transfer codings other than chunked alone.
        for (const char* coding : {"gzip, chunked", "gzip", "chunked, chunked", "identity"}) {
            const QByteArray name = QByteArray("transfer coding ") + coding;
            row(name.constData(),
                ok + "Transfer-Encoding: " + coding + "\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
                {.parsed = State::Failed,
                 .ended = State::Failed,
                 .error = QStringLiteral("transfer coding")});
        }
        row("transfer codings in two fields",
            ok + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("transfer coding")});

        // Bodies delimited by the connection's end.
        row("until the end", ok + "Content-Type: text/plain\r\n\r\nsome body\r\n\r\n",
            {.parsed = State::ReadingBody, .body = "some body\r\n\r\n", .keepAlive = false});
        row("until the end, empty", ok + "\r\n",
            {.parsed = State::ReadingBody, .body = "", .keepAlive = false});

        // Interim heads.
        row("interim 100", "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});
        row("interim 100, 102 and 103",
            "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
            "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n" +
                ok + "Content-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});
        row("interim head, then a chunked answer",
            "HTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\n" + chunked + "2\r\nhi\r\n0\r\n\r\n",
            {.body = "hi"});
        row("interim head only", "HTTP/1.1 103 Early Hints\r\nLink: </x>; rel=preload\r\n\r\n",
            {.parsed = State::ReadingHead,
             .ended = State::Failed,
             .error = QStringLiteral("Connection closed in the middle of the answer's head")});
        row("101",
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n" + ok +
                "Content-Length: 2\r\n\r\nhi",
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("HTTP status 101")});

        // Answers without a body.
        row("HEAD with a length", ok + "Content-Length: 200000\r\n\r\n",
            {.body = "", .contentLength = 200000}, true);
        row("HEAD with chunks", chunked, {.body = ""}, true);
        row("HEAD, the next response after it", ok + "Content-Length: 5\r\n\r\n" + next,
            {.body = "", .contentLength = 5, .leftover = next}, true);
        row("204", "HTTP/1.1 204 No Content\r\n\r\n",
            {.status = 204, .reason = "No Content", .body = ""});
        row("204, the next response after it", "HTTP/1.1 204 No Content\r\n\r\n" + next,
            {.status = 204, .reason = "No Content", .body = "", .leftover = next});
        row("304 with a length",
            "HTTP/1.1 304 Not Modified\r\nContent-Length: 200000\r\n\r\n" + next,
            {.status = 304,
             .reason = "Not Modified",
             .body = "",
             .contentLength = 200000,
             .leftover = next});

        // Keeping the connection.
        row("1.0", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2, .keepAlive = false});
        row("1.0, keep-alive",
            "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});
        row("1.0, keep-alive but no length", "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\n\r\nhi",
            {.parsed = State::ReadingBody, .body = "hi", .keepAlive = false});
        row("1.1, close", ok + "Connection: close\r\nContent-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2, .keepAlive = false});
        row("1.1, close among other options",
            ok + "Connection: Upgrade\r\nConnection: TE, Close\r\nContent-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2, .keepAlive = false});
        row("1.1, keep-alive", ok + "Connection: keep-alive\r\nContent-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});

        // Heads.
        const QByteArray filler = "X-Filler: ";
        const qsizetype fillerRoom =
            HttpResponseParser::maxHeadBytes - ok.size() - filler.size() - 2 - 2;
        row("head at the limit", ok + filler + QByteArray(fillerRoom, 'a') + "\r\n\r\nbody",
            {.parsed = State::ReadingBody, .body = "body", .keepAlive = false});
        row("head past the limit", ok + filler + QByteArray(fillerRoom + 1, 'a') + "\r\n\r\nbody",
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("head is longer than 65536 bytes")});
        row("head never ending", ok + filler + QByteArray(HttpResponseParser::maxHeadBytes, 'a'),
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("head is longer than 65536 bytes")});
        row("head cut", ok + "Content-Length: 2\r\n",
            {.parsed = State::ReadingHead,
             .ended = State::Failed,
             .leftover = ok + "Content-Length: 2\r\n",
             .error = QStringLiteral("Connection closed in the middle of the answer's head")});
        row("status line without a reason", "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nhi",
            {.reason = "", .body = "hi", .contentLength = 2});
        row("status line with blanks in its reason",
            "HTTP/1.1 404 Not  Found \r\nContent-Length: 2\r\n\r\nhi",
            {.status = 404, .reason = "Not  Found", .body = "hi", .contentLength = 2});
        row("status above 599", "HTTP/1.1 999 Odd\r\nContent-Length: 2\r\n\r\nhi",
            {.status = 999, .reason = "Odd", .body = "hi", .contentLength = 2});
        row("field values trimmed", ok + "Content-Length: \t 2 \t\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});
        for (const char* statusLine :
             {"HTTP/2 200 OK", "HTTP/1.2 200 OK", "http/1.1 200 OK", "ICY 200 OK", "HTTP/1.1 20 OK",
              "HTTP/1.1 2000 OK", "HTTP/1.1 abc OK", "HTTP/1.1  200 OK", "HTTP/1.1 099 Low",
              "garbage"}) {
            const QByteArray name = QByteArray("status line ") + statusLine;
            row(name.constData(), QByteArray(statusLine) + "\r\nContent-Length: 2\r\n\r\nhi",
                {.parsed = State::Failed, .ended = State::Failed});
        }
        // Bytes that cannot begin an answer (a body a HEAD answer left on the connection) fail
        // at once, not at a line end that may never come.
        row("bytes that cannot begin an answer", QByteArray("MZ\x90\0\x03\0\0\0", 8),
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("not HTTP/1.x")});
        // Empty lines before a status line (a stray line end after an earlier answer) carry
        // nothing; they never make a response of their own.
        row("empty line before the status line", "\r\n" + ok + "Content-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});
        row("empty lines only", "\n\r\n",
            {.parsed = State::ReadingHead,
             .ended = State::Failed,
             .status = 0,
             .reason = {},
             .error = QStringLiteral("Connection closed in the middle of the answer's head")});
        row("empty line after an interim head",
            "HTTP/1.1 100 Continue\r\n\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nhi",
            {.body = "hi", .contentLength = 2});
        for (const char* field :
             {"No colon here", " Folded: line", "Bad Name: x", ": no name", "Name\x01: x"}) {
            const QByteArray name = QByteArray("field ") + field;
            row(name.constData(), ok + "Content-Length: 2\r\n" + field + "\r\nX-Last: 1\r\n\r\nhi",
                {.parsed = State::Failed,
                 .ended = State::Failed,
                 .error = QStringLiteral("malformed field")});
        }
        // A carriage return or a NUL inside a line would end it for whoever reads the value
        // next (a request that echoes an ETag, a log line).
        for (const QByteArray& line :
             {QByteArray("ETag: \"abc\rX-Injected: yes\""), QByteArray("ETag: \"abc\0def\"", 16),
              QByteArray("Location: /a\r/b"), QByteArray("X-Value: ends with CR\r\r")}) {
            const QByteArray name = "field " + line.toPercentEncoding(" :\"/");
            row(name.constData(), ok + "Content-Length: 2\r\n" + line + "\r\n\r\nhi",
                {.parsed = State::Failed,
                 .ended = State::Failed,
                 .error = QStringLiteral("carriage return or a NUL")});
        }
        row("status line with a carriage return in its reason",
            "HTTP/1.1 200 O\rK\r\nContent-Length: 2\r\n\r\nhi",
            {.parsed = State::Failed,
             .ended = State::Failed,
             .error = QStringLiteral("carriage return or a NUL")});
        row("nothing", "",
            {.parsed = State::ReadingHead,
             .ended = State::Failed,
             .error = QStringLiteral("Connection closed before any answer"),
             .receivedAnything = false});
    }

    void sameOutcomeHoweverSplit() {
        QFETCH(QByteArray, response);
        QFETCH(bool, bodyless);
        QFETCH(Outcome, expected);

        const Outcome whole = feed({response}, bodyless);
        const QString departs = departure(whole, expected);
        QVERIFY2(departs.isEmpty(), qPrintable(departs));

        const QByteArrayView view(response);
        for (qsizetype at = 0; at <= response.size(); ++at) {
            const Outcome split = feed({view.first(at), view.sliced(at)}, bodyless);
            QVERIFY2(split == whole, qPrintable(QStringLiteral("split at %1: %2\nwhole: %3")
                                                    .arg(at)
                                                    .arg(describe(split), describe(whole))));
        }
        const Outcome byByte = feed(bytesOf(response), bodyless);
        QVERIFY2(byByte == whole, qPrintable(QStringLiteral("byte by byte: %1\nwhole: %2")
                                                 .arg(describe(byByte), describe(whole))));
    }

    // A response whose connection ends before its last byte is never complete: whatever arrived
    // of its body is kept, and the end fails for the reason of where it came.
    void failsWhenCutShort_data() {
        QTest::addColumn<QByteArray>("head");    // every head, interim ones included
        QTest::addColumn<QByteArray>("encoded"); // the body as sent
        QTest::addColumn<QByteArray>("body");    // the body as read
        QTest::addColumn<qint64>("length");      // announced; unknownLength for chunks
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
        QTest::newRow("length") << ok + "Content-Length: 11\r\n\r\n"
                                << QByteArray("hello world") << QByteArray("hello world")
                                << qint64(11);
        QTest::newRow("length after interim heads")
            << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\n" + ok +
                   "Content-Length: 5\r\n\r\n"
            << QByteArray("hello") << QByteArray("hello") << qint64(5);
        QTest::newRow("chunked") << chunked << QByteArray("5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n")
                                 << QByteArray("hello world") << HttpResponseParser::unknownLength;
        QTest::newRow("chunked, extensions and trailer")
            << chunked << QByteArray("5;a=b\r\nhello\r\n1 \r\n!\r\n0;z\r\nSum: 1\r\nX: y\r\n\r\n")
            << QByteArray("hello!") << HttpResponseParser::unknownLength;
        QTest::newRow("chunked, LF line ends")
            << QByteArray("HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n")
            << QByteArray("5\nhello\n2\n!!\n0\n\n") << QByteArray("hello!!")
            << HttpResponseParser::unknownLength;
        QTest::newRow("chunked, beside a length its data reaches early")
            << ok + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"
            << QByteArray("5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n") << QByteArray("hello world")
            << HttpResponseParser::unknownLength;
        QTest::newRow("chunked, no data") << chunked << QByteArray("0\r\n\r\n") << QByteArray()
                                          << HttpResponseParser::unknownLength;
    }

    void failsWhenCutShort() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, body);
        QFETCH(qint64, length);
        const QByteArray response = head + encoded;

        qsizetype bodyBefore = 0;
        for (qsizetype cut = 0; cut < response.size(); ++cut) {
            const QByteArrayView sent = QByteArrayView(response).first(cut);
            const Outcome outcome = feed({sent}, false);
            const QString where = QStringLiteral("cut at %1: %2").arg(cut).arg(describe(outcome));
            QVERIFY2(feed(bytesOf(sent), false) == outcome, qPrintable(where));
            QVERIFY2(outcome.parsed ==
                         (cut < head.size() ? State::ReadingHead : State::ReadingBody),
                     qPrintable(where));
            QVERIFY2(outcome.ended == State::Failed, qPrintable(where));
            QVERIFY2(outcome.selfConsistent, qPrintable(where));

            QString error;
            if (cut == 0) {
                error = QStringLiteral("Connection closed before any answer");
            } else if (cut < head.size()) {
                error = QStringLiteral("Connection closed in the middle of the answer's head");
            } else if (length != HttpResponseParser::unknownLength) {
                QVERIFY2(outcome.body == encoded.first(cut - head.size()), qPrintable(where));
                error = QStringLiteral("Connection closed after %1 of %2 bytes")
                            .arg(cut - head.size())
                            .arg(length);
            } else {
                // Chunk data arrives as it comes, never ahead of its bytes.
                QVERIFY2(body.startsWith(outcome.body), qPrintable(where));
                QVERIFY2(outcome.body.size() == bodyBefore || outcome.body.size() == bodyBefore + 1,
                         qPrintable(where));
                error = QStringLiteral("Connection closed after %1 bytes, before the last chunk")
                            .arg(outcome.body.size());
            }
            QVERIFY2(outcome.error == error, qPrintable(where));
            QVERIFY2(outcome.receivedAnything == (cut > 0), qPrintable(where));
            bodyBefore = outcome.body.size();
        }
        if (length == HttpResponseParser::unknownLength) {
            // All the data came before the last chunk's last byte.
            QCOMPARE(bodyBefore, body.size());
        }

        const Outcome whole = feed({response}, false);
        QVERIFY2(whole.parsed == State::Complete && whole.body == body,
                 qPrintable(describe(whole)));
    }

    // The test server's answers and their faults, read from a real connection.
    void testServerAnswers_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QList<QByteArray>>("fields"); // "Name: value", or "Name" when absent
        const QByteArray file = sampleBody(1000);
        const auto answered = static_cast<int>(State::Complete);
        const auto failed = static_cast<int>(State::Failed);

        QTest::newRow("no fault") << Fault{} << QByteArray("GET") << answered << 200 << file
                                  << qint64(file.size())
                                  << QList<QByteArray>{"Content-Length: 1000"};
        QTest::newRow("interim heads")
            << Fault{.interimStatuses = {100, 102, 103}} << QByteArray("GET") << answered << 200
            << file << qint64(file.size()) << QList<QByteArray>{"Link"};
        QTest::newRow("interim heads, answer delayed")
            << Fault{.delayMs = 20, .interimStatuses = {103}} << QByteArray("GET") << answered
            << 200 << file << qint64(file.size()) << QList<QByteArray>{};
        QTest::newRow("interim 101")
            << Fault{.interimStatuses = {101}} << QByteArray("GET") << failed << 0 << QByteArray()
            << qint64(0) << QList<QByteArray>{};
        QTest::newRow("second, different length")
            << Fault{.extraHeaders = {"Content-Length: 1000000"}} << QByteArray("GET") << failed
            << 0 << QByteArray() << qint64(0) << QList<QByteArray>{};
        QTest::newRow("content coding")
            << Fault{.extraHeaders = {"Content-Encoding: gzip", "X-Two: 2"}} << QByteArray("GET")
            << answered << 200 << file << qint64(file.size())
            << QList<QByteArray>{"Content-Encoding: gzip", "X-Two: 2"};
        QTest::newRow("chunked, 64 KiB chunks")
            << Fault{.chunked = true} << QByteArray("GET") << answered << 200 << file
            << HttpResponseParser::unknownLength
            << QList<QByteArray>{"Transfer-Encoding: chunked", "Content-Length"};
        QTest::newRow("chunked, HEAD")
            << Fault{.chunked = true, .cutChunkedAt = 0} << QByteArray("HEAD") << answered << 200
            << QByteArray() << HttpResponseParser::unknownLength
            << QList<QByteArray>{"Transfer-Encoding: chunked"};
        for (const int status : {204, 304}) {
            for (const bool chunked : {false, true}) {
                const QByteArray name =
                    QByteArray::number(status) + (chunked ? ", chunks asked" : "");
                QTest::newRow(name.constData())
                    << Fault{.status = status, .chunked = chunked} << QByteArray("GET") << answered
                    << status << QByteArray() << HttpResponseParser::unknownLength
                    << QList<QByteArray>{"Content-Length", "Transfer-Encoding"};
            }
        }
        QTest::newRow("304, body asked")
            << Fault{.status = 304, .statusBody = QByteArray("not sent")} << QByteArray("GET")
            << answered << 304 << QByteArray() << HttpResponseParser::unknownLength
            << QList<QByteArray>{"Content-Length"};
        const QByteArray range = sampleBody(50'000);
        const Fault partial{.status = 206,
                            .extraHeaders = {"Content-Range: bytes 0-49999/200000"},
                            .statusBody = range};
        QTest::newRow("206 with a body")
            << partial << QByteArray("GET") << answered << 206 << range << qint64(range.size())
            << QList<QByteArray>{"Content-Length: 50000", "Content-Range: bytes 0-49999/200000"};
        QTest::newRow("206, HEAD")
            << partial << QByteArray("HEAD") << answered << 206 << QByteArray()
            << qint64(range.size()) << QList<QByteArray>{"Content-Length: 50000"};
        QTest::newRow("300 with a body")
            << Fault{.status = 300, .statusBody = QByteArray("<a href=a>a</a>")}
            << QByteArray("GET") << answered << 300 << QByteArray("<a href=a>a</a>") << qint64(15)
            << QList<QByteArray>{};
        QTest::newRow("399") << Fault{.status = 399} << QByteArray("GET") << answered << 399
                             << QByteArray("Status") << qint64(6) << QList<QByteArray>{};
    }

    void testServerAnswers() {
        QFETCH(Fault, fault);
        QFETCH(QByteArray, method);
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, length);
        QFETCH(QList<QByteArray>, fields);
        TestHttpServer server;
        server.setFile(QStringLiteral("file"), sampleBody(1000));
        server.setFault(QStringLiteral("file"), fault);

        // Twice on one connection: the first answer took all its bytes and no more.
        Client client(server);
        for (int i = 0; i < 2; ++i) {
            const Answer answer = client.ask(request(method, "file"), method == "HEAD");
            QVERIFY2(static_cast<int>(answer.state) == state, qPrintable(answer.error));
            if (answer.state == State::Failed) {
                break;
            }
            QVERIFY(!answer.closed);
            QCOMPARE(answer.head.status, status);
            QCOMPARE(answer.body, body);
            QCOMPARE(answer.contentLength, length);
            QVERIFY(answer.keepAlive);
            for (const QByteArray& field : fields) {
                const qsizetype colon = field.indexOf(':');
                if (colon < 0) {
                    QVERIFY2(answer.head.field(field).isNull(), field.constData());
                } else {
                    QCOMPARE(answer.head.field(field.first(colon)), field.sliced(colon + 2));
                }
            }
            for (const int interim : fault.interimStatuses) {
                QVERIFY(
                    answer.raw.startsWith("HTTP/1.1 " + QByteArray::number(interim) + ' ') ||
                    answer.raw.contains("\r\n\r\nHTTP/1.1 " + QByteArray::number(interim) + ' '));
            }
        }
        QCOMPARE(server.requestCount(method, QStringLiteral("file")),
                 state == static_cast<int>(State::Failed) ? 1 : 2);
    }

    // The chunked stream cut after every number of its bytes: exactly those bytes arrive, then
    // the connection's end, and only the whole stream makes a complete answer.
    void testServerCutsChunks_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("chunkBytes");
        QTest::newRow("one chunk") << qsizetype(100) << qint64(0);
        QTest::newRow("30-byte chunks") << qsizetype(100) << qint64(30);
        QTest::newRow("one-byte chunks") << qsizetype(20) << qint64(1);
        QTest::newRow("no data") << qsizetype(0) << qint64(30);
    }

    void testServerCutsChunks() {
        QFETCH(qsizetype, size);
        QFETCH(qint64, chunkBytes);
        const QByteArray body = sampleBody(size);
        const QByteArray encoded = chunkedEncoding(body, chunkBytes > 0 ? chunkBytes : 64 * 1024);
        TestHttpServer server;
        server.setFile(QStringLiteral("file"), body);

        for (qint64 cut = 0; cut <= encoded.size() + 1; ++cut) {
            server.clearFaults();
            server.setFault(QStringLiteral("file"),
                            Fault{.chunked = true, .cutChunkedAt = cut, .chunkBytes = chunkBytes});
            Client client(server);
            const Answer answer = client.ask(request("GET", "file"), false, true);
            const QString where = QStringLiteral("cut at %1: %2").arg(cut).arg(answer.error);
            QVERIFY2(answer.closed, qPrintable(where));
            const qsizetype headEnd = answer.raw.indexOf("\r\n\r\n") + 4;
            QVERIFY2(answer.raw.sliced(headEnd) == encoded.first(std::min(cut, encoded.size())),
                     qPrintable(where));
            if (cut >= encoded.size()) {
                QVERIFY2(answer.state == State::Complete && answer.body == body, qPrintable(where));
            } else {
                QVERIFY2(answer.state == State::Failed && body.startsWith(answer.body),
                         qPrintable(where));
            }
        }
    }

    // Larger bodies go in chunks of 64 KiB, the stream whole.
    void testServerChunksLargeBodies() {
        const QByteArray body = sampleBody(200'000);
        TestHttpServer server;
        server.setFile(QStringLiteral("file"), body);
        server.setFault(QStringLiteral("file"), Fault{.chunked = true});
        Client client(server);
        const Answer answer = client.ask(request("GET", "file"));
        QCOMPARE(answer.state, State::Complete);
        QVERIFY(answer.body == body);
        QVERIFY(answer.raw.endsWith(chunkedEncoding(body, 64 * 1024)));
    }

    // Ranges "bytes=N-" of a resource, with or without If-Range, and the faults that bend them.
    void testServerServesRanges_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("fields"); // of the request
        QTest::addColumn<bool>("validators");   // the file has an ETag, a Last-Modified, a Date
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("from"); // the body's offset in the file; -1: no body
        QTest::addColumn<QList<QByteArray>>("expected"); // "Name: value", or "Name" when absent
        const QByteArray etag = "ETag: \"v1\"";
        const QByteArray modified = "Last-Modified: Tue, 01 Oct 2024 10:00:00 GMT";
        const QByteArray ranges = "Accept-Ranges: bytes";
        const QByteArray served = "Date: Tue, 01 Oct 2024 10:00:05 GMT";
        const auto row = [](const char* name, const QByteArray& method, const QByteArray& fields,
                            bool validators, const Fault& fault, int status, qint64 from,
                            const QList<QByteArray>& expected) {
            QTest::newRow(name) << method << fields << validators << fault << status << from
                                << expected;
        };

        row("no range", "GET", "", true, {}, 200, 0,
            {"Content-Length: 1000", ranges, etag, modified, "Content-Range"});
        row("no validators", "GET", "", false, {}, 200, 0, {ranges, "ETag", "Last-Modified"});
        row("from 300", "GET", "Range: bytes=300-\r\n", true, {}, 206, 300,
            {"Content-Length: 700", "Content-Range: bytes 300-999/1000", ranges, etag, modified});
        row("from 0", "GET", "Range: bytes=0-\r\n", false, {}, 206, 0,
            {"Content-Length: 1000", "Content-Range: bytes 0-999/1000", ranges, "ETag"});
        row("the last byte", "GET", "range:  bytes=999- \r\n", true, {}, 206, 999,
            {"Content-Length: 1", "Content-Range: bytes 999-999/1000"});
        row("If-Range, the ETag", "GET", "Range: bytes=300-\r\nIf-Range: \"v1\"\r\n", true, {}, 206,
            300, {"Content-Range: bytes 300-999/1000", etag});
        row("If-Range, the Last-Modified", "GET",
            "Range: bytes=300-\r\nIf-Range: Tue, 01 Oct 2024 10:00:00 GMT\r\n", true, {}, 206, 300,
            {"Content-Range: bytes 300-999/1000", modified});
        row("If-Range, another ETag", "GET", "Range: bytes=300-\r\nIf-Range: \"v2\"\r\n", true, {},
            200, 0, {"Content-Length: 1000", "Content-Range", ranges, etag});
        row("If-Range, the ETag weak", "GET", "Range: bytes=300-\r\nIf-Range: W/\"v1\"\r\n", true,
            {}, 200, 0, {"Content-Length: 1000", "Content-Range"});
        row("If-Range, no validators", "GET", "Range: bytes=300-\r\nIf-Range: \"v1\"\r\n", false,
            {}, 200, 0, {"Content-Length: 1000", "Content-Range"});
        row("at the end", "GET", "Range: bytes=1000-\r\n", true, {}, 416, -1,
            {"Content-Length: 0", "Content-Range: bytes */1000", "Accept-Ranges", "ETag"});
        row("past the end", "GET", "Range: bytes=5000-\r\nIf-Range: \"v1\"\r\n", true, {}, 416, -1,
            {"Content-Range: bytes */1000"});
        row("past the end, If-Range not matching", "GET",
            "Range: bytes=5000-\r\nIf-Range: \"v0\"\r\n", true, {}, 200, 0,
            {"Content-Length: 1000", "Content-Range"});
        for (const char* range : {"bytes=0-99", "bytes=-100", "bytes=1-2,5-", "bytes=x-",
                                  "items=5-", "bytes=99999999999999999999-"}) {
            const QByteArray name = QByteArray("other form ") + range;
            row(name.constData(), "GET", "Range: " + QByteArray(range) + "\r\n", true, {}, 200, 0,
                {"Content-Length: 1000", "Content-Range"});
        }
        row("HEAD with a range", "HEAD", "Range: bytes=300-\r\n", true, {}, 200, -1,
            {"Content-Length: 1000", "Content-Range", ranges, etag, modified});
        row("ignoreRanges", "GET", "Range: bytes=300-\r\nIf-Range: \"v1\"\r\n", true,
            {.ignoreRanges = true}, 200, 0, {"Content-Length: 1000", "Content-Range", etag});
        row("contentRangeShift", "GET", "Range: bytes=300-\r\n", true, {.contentRangeShift = 10},
            206, 300, {"Content-Length: 700", "Content-Range: bytes 310-999/1000"});
        row("contentRangeShift back", "GET", "Range: bytes=300-\r\n", true,
            {.contentRangeShift = -300}, 206, 300,
            {"Content-Length: 700", "Content-Range: bytes 0-999/1000"});
        row("contentRangeTotal", "GET", "Range: bytes=300-\r\n", true, {.contentRangeTotal = 2000},
            206, 300, {"Content-Length: 700", "Content-Range: bytes 300-999/2000"});
        row("acceptRangesNone", "GET", "", true, {.acceptRangesNone = true}, 200, 0,
            {"Accept-Ranges: none"});
        row("acceptRangesNone, a range all the same", "GET", "Range: bytes=300-\r\n", true,
            {.acceptRangesNone = true}, 206, 300,
            {"Accept-Ranges: none", "Content-Range: bytes 300-999/1000"});
        row("acceptRangesNone, HEAD", "HEAD", "", true, {.acceptRangesNone = true}, 200, -1,
            {"Accept-Ranges: none", etag});
        row("a fault's status instead", "GET", "Range: bytes=300-\r\n", true, {.status = 503}, 503,
            -1, {"Content-Range", "Accept-Ranges", "ETag"});
        row("rangeStatus", "GET", "Range: bytes=300-\r\n", true, {.rangeStatus = 200}, 200, 300,
            {"Content-Length: 700", "Content-Range: bytes 300-999/1000", etag});
        row("rangeStatus, noContentRange", "GET", "Range: bytes=300-\r\n", true,
            {.rangeStatus = 200, .noContentRange = true}, 200, 300,
            {"Content-Length: 700", "Content-Range", etag});
        row("the Date given", "GET", "", true, {}, 200, 0, {served});
        row("no Date given", "GET", "", false, {}, 200, 0, {"Date"});
    }

    void testServerServesRanges() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, fields);
        QFETCH(bool, validators);
        QFETCH(Fault, fault);
        QFETCH(int, status);
        QFETCH(qint64, from);
        QFETCH(QList<QByteArray>, expected);
        const QByteArray file = sampleBody(1000);
        TestHttpServer server;
        if (validators) {
            server.setValidators(QStringLiteral("file"), "\"v1\"", "Tue, 01 Oct 2024 10:00:00 GMT",
                                 "Tue, 01 Oct 2024 10:00:05 GMT");
        }
        server.setFile(QStringLiteral("file"), file);
        server.setFault(QStringLiteral("file"), fault);

        // Twice on one connection: the answer is framed right.
        Client client(server);
        for (int i = 0; i < 2; ++i) {
            const Answer answer = client.ask(request(method, "file", fields), method == "HEAD");
            QVERIFY2(answer.state == State::Complete, qPrintable(answer.error));
            QVERIFY(!answer.closed);
            QCOMPARE(answer.head.status, status);
            if (from >= 0) {
                QCOMPARE(answer.body, file.sliced(from));
            } else if (status != 503) {
                QCOMPARE(answer.body, QByteArray());
            }
            for (const QByteArray& field : expected) {
                const qsizetype colon = field.indexOf(':');
                if (colon < 0) {
                    QVERIFY2(answer.head.field(field).isNull(), field.constData());
                } else {
                    QCOMPARE(answer.head.field(field.first(colon)), field.sliced(colon + 2));
                }
            }
        }
    }

    // A generated file serves its ranges from the same bytes.
    void testServerServesRangesOfGeneratedFiles() {
        constexpr qint64 size = 300'000;
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("big"), size);
        server.setValidators(QStringLiteral("big"), "\"g\"", {});
        Client client(server);
        const Answer answer =
            client.ask(request("GET", "big", "Range: bytes=123457-\r\nIf-Range: \"g\"\r\n"));
        QVERIFY2(answer.state == State::Complete, qPrintable(answer.error));
        QCOMPARE(answer.head.status, 206);
        QCOMPARE(answer.head.field("Content-Range"), QByteArray("bytes 123457-299999/300000"));
        QCOMPARE(answer.head.field("ETag"), QByteArray("\"g\""));
        QVERIFY(answer.head.field("Last-Modified").isNull());
        QCOMPARE(answer.body.size(), size - 123457);
        for (qint64 i = 0; i < answer.body.size(); ++i) {
            if (answer.body[i] != TestHttpServer::generatedByte(123457 + i)) {
                QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(i)));
            }
        }
    }

    // breakAfterBytes cuts the body of the GETs it applies to, in turn, after exactly that many
    // bytes of each answer's body; HEAD requests do not count, later GETs are whole, and
    // clearFaults() starts the count over.
    void testServerBreaksBodies() {
        const QByteArray file = sampleBody(300'000);
        TestHttpServer server;
        server.setFile(QStringLiteral("file"), file);
        server.setFault(QStringLiteral("file"), Fault{.breakAfterBytes = {70'000, 150'000}});

        const auto get = [&server](const QByteArray& fields) {
            Client client(server);
            return client.ask(request("GET", "file", fields));
        };
        const Answer first = get({});
        QVERIFY(first.closed);
        QCOMPARE(first.state, State::Failed);
        QCOMPARE(first.head.status, 200);
        QCOMPARE(first.contentLength, qint64(300'000));
        QVERIFY(first.body == file.first(70'000));

        Client head(server);
        const Answer probe = head.ask(request("HEAD", "file"), true);
        QCOMPARE(probe.state, State::Complete);
        QCOMPARE(probe.contentLength, qint64(300'000));

        const Answer second = get("Range: bytes=70000-\r\n");
        QVERIFY(second.closed);
        QCOMPARE(second.state, State::Failed);
        QCOMPARE(second.head.status, 206);
        QVERIFY(second.body == file.sliced(70'000, 150'000));

        const Answer third = get("Range: bytes=220000-\r\n");
        QCOMPARE(third.state, State::Complete);
        QCOMPARE(third.head.status, 206);
        QVERIFY(third.body == file.sliced(220'000));
        const Answer fourth = get({});
        QCOMPARE(fourth.state, State::Complete);
        QVERIFY(fourth.body == file);

        server.clearFaults();
        server.setFault(QStringLiteral("file"), Fault{.breakAfterBytes = {0}});
        const Answer again = get({});
        QCOMPARE(again.state, State::Failed);
        QCOMPARE(again.head.status, 200);
        QVERIFY(again.body.isEmpty());
        QCOMPARE(get({}).state, State::Complete);
    }

    // A break deep in a large body still comes after exactly its bytes.
    void testServerBreaksLargeBodies() {
        constexpr qint64 size = 8 * 1024 * 1024;
        constexpr qint64 cut = 5'000'003;
        TestHttpServer server;
        server.setGeneratedFile(QStringLiteral("big"), size);
        server.setFault(QStringLiteral("big"), Fault{.breakAfterBytes = {cut}});
        Client client(server);
        const Answer answer = client.ask(request("GET", "big"), false, true);
        QVERIFY(answer.closed);
        QCOMPARE(answer.state, State::Failed);
        QCOMPARE(answer.body.size(), cut);
        QCOMPARE(answer.body.back(), TestHttpServer::generatedByte(cut - 1));
    }

    // The hook sees every request once counted and before its answer, so it can change the file
    // and its validators between two GETs; setFile() keeps the validators.
    void testServerRequestHook() {
        const QByteArray first = sampleBody(1000);
        const QByteArray second = sampleBody(1200).sliced(200);
        const QByteArray third = QByteArray(1500, 'z');
        TestHttpServer server;
        server.setFile(QStringLiteral("file"), first);
        server.setValidators(QStringLiteral("file"), "\"v1\"", {});
        QStringList calls;
        server.setRequestHook([&](const QByteArray& method, const QString& path, int count) {
            calls.append(
                QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(method), path).arg(count));
            QCOMPARE(server.requestCount(method, path), count);
            if (method == "GET" && count == 2) {
                server.setFile(QStringLiteral("file"), second);
            } else if (method == "GET" && count == 3) {
                server.setFile(QStringLiteral("file"), third);
                server.setValidators(QStringLiteral("file"), "\"v2\"", "Wed, 02 Oct 2024");
            }
        });
        const QByteArray resume = "Range: bytes=600-\r\nIf-Range: \"v1\"\r\n";

        Client client(server);
        const Answer one = client.ask(request("GET", "file"));
        QVERIFY(one.body == first);
        QCOMPARE(one.head.field("ETag"), QByteArray("\"v1\""));
        client.ask(request("HEAD", "file"), true);
        // The file changed, its ETag did not: the range is of the new file.
        const Answer two = client.ask(request("GET", "file", resume));
        QCOMPARE(two.head.status, 206);
        QVERIFY(two.body == second.sliced(600));
        QCOMPARE(two.head.field("ETag"), QByteArray("\"v1\""));
        // Both changed: the whole new file.
        const Answer three = client.ask(request("GET", "file", resume));
        QCOMPARE(three.head.status, 200);
        QVERIFY(three.body == third);
        QCOMPARE(three.head.field("ETag"), QByteArray("\"v2\""));
        QCOMPARE(three.head.field("Last-Modified"), QByteArray("Wed, 02 Oct 2024"));
        client.ask(request("GET", "other"));
        QCOMPARE(calls, (QStringList{QStringLiteral("GET file 1"), QStringLiteral("HEAD file 1"),
                                     QStringLiteral("GET file 2"), QStringLiteral("GET file 3"),
                                     QStringLiteral("GET other 1")}));
    }

    // The header lines of the last request of each method and path, as the client sent them.
    void testServerRecordsRequestHeaders() {
        TestHttpServer server;
        server.setFile(QStringLiteral("a b"), "x");
        QCOMPARE(server.requestHeaders("GET", QStringLiteral("a b")), QList<QByteArray>{});

        Client client(server);
        client.ask(request("GET", "a%20b", "Accept-Encoding: identity\r\nRange: bytes=0-\r\n"));
        client.ask(request("HEAD", "a%20b", "X-Probe: 1\r\n"), true);
        QCOMPARE(
            server.requestHeaders("GET", QStringLiteral("a b")),
            (QList<QByteArray>{"Host: 127.0.0.1", "Accept-Encoding: identity", "Range: bytes=0-"}));
        client.ask(request("GET", "a%20b?q=1", "Accept-Encoding: gzip\r\n"));
        QCOMPARE(server.requestHeaders("GET", QStringLiteral("a b")),
                 (QList<QByteArray>{"Host: 127.0.0.1", "Accept-Encoding: gzip"}));
        QCOMPARE(server.requestHeaders("HEAD", QStringLiteral("a b")),
                 (QList<QByteArray>{"Host: 127.0.0.1", "X-Probe: 1"}));
        QCOMPARE(server.requestHeaders("GET", QStringLiteral("other")), QList<QByteArray>{});
    }
};

QTEST_GUILESS_MAIN(TestHttpResponseParser)
#include "test_http_response_parser.moc"
