// The HTTP/1.x response parser, given a server's bytes in pieces: the body it hands over is the
// body it counts, a complete body of announced length has that length, a final head has a final
// status and no carriage return or NUL inside its lines, and the pieces the bytes come in change
// nothing.

#include "fuzz_input.h"
#include "net/http_response_parser.h"

#include <QList>

using namespace torvane;
using State = HttpResponseParser::State;

namespace {

struct Reading {
    State parsed = State::ReadingHead;
    State ended = State::ReadingHead;
    int status = 0;
    QByteArray body = {};
    QByteArray leftover = {};
    QString error = {};
    qint64 contentLength = HttpResponseParser::unknownLength;
    bool keepAlive = false;

    friend bool operator==(const Reading&, const Reading&) = default;
};

// Feeds `bytes` cut at these ascending positions, then ends the connection, checking what holds
// after every call.
Reading read(QByteArrayView bytes, QList<qsizetype> cuts, bool bodyless) {
    HttpResponseParser parser(bodyless);
    QByteArray input;
    QByteArray body;
    qsizetype from = 0; // bytes given so far
    const auto check = [&](State state) {
        FUZZ_CHECK(state == parser.state());
        FUZZ_CHECK(parser.bodyReceived() == body.size());
        FUZZ_CHECK(bytes.first(from).endsWith(input));
        if (state == State::ReadingBody || state == State::Complete) {
            const int status = parser.head().status;
            FUZZ_CHECK(status >= 200 && status <= 999);
            // Nothing of a head that a caller may echo or log can end a line or a string.
            FUZZ_CHECK(!parser.head().reason.contains('\r') &&
                       !parser.head().reason.contains('\0'));
            for (const auto& [name, value] : parser.head().fields) {
                FUZZ_CHECK(!value.contains('\r') && !value.contains('\0'));
            }
            const bool noBody = bodyless || status == 204 || status == 304;
            FUZZ_CHECK(!noBody || (body.isEmpty() && state == State::Complete));
            if (!noBody && parser.contentLength() != HttpResponseParser::unknownLength) {
                FUZZ_CHECK(state == State::Complete ? body.size() == parser.contentLength()
                                                    : body.size() < parser.contentLength());
            }
        }
    };

    cuts.append(bytes.size());
    for (const qsizetype cut : cuts) {
        input.append(bytes.sliced(from, cut - from));
        from = cut;
        check(parser.parse(input, body));
    }
    Reading reading;
    reading.parsed = parser.state();
    reading.leftover = input;
    reading.ended = parser.endOfInput();
    check(reading.ended);
    FUZZ_CHECK(reading.ended == State::Complete || reading.ended == State::Failed);
    FUZZ_CHECK((reading.ended == State::Failed) == !parser.error().isEmpty());
    FUZZ_CHECK(parser.receivedAnything() == !bytes.isEmpty());
    reading.status = parser.head().status;
    reading.body = body;
    reading.error = parser.error();
    reading.contentLength = parser.contentLength();
    reading.keepAlive = parser.keepAlive();
    return reading;
}

// FNV-1a: where to cut and whether the request was HEAD follow from the bytes, so a seed is a
// plain response and every mutation tries another cut.
quint64 hashOf(QByteArrayView bytes) {
    quint64 hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const quint64 hash = hashOf(bytes);
    const bool bodyless = (hash >> 62) == 0;
    const qsizetype cut = static_cast<qsizetype>(hash % (static_cast<quint64>(bytes.size()) + 1));

    const Reading whole = read(bytes, {}, bodyless);
    FUZZ_CHECK(read(bytes, {cut}, bodyless) == whole);
    // Byte by byte costs the square of the length: small inputs only.
    if (bytes.size() <= 512) {
        QList<qsizetype> everyByte;
        for (qsizetype i = 1; i < bytes.size(); ++i) {
            everyByte.append(i);
        }
        FUZZ_CHECK(read(bytes, everyByte, bodyless) == whole);
    }
    return 0;
}
