#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <optional>

namespace torvane {

// One GET or HEAD request and the bounds its answer must keep.
struct HttpRequest {
    static constexpr qint64 noLimit = -1;

    QByteArray method = "GET";
    QUrl url;
    // Silence on the wire for this long fails the request as a time-out. The clock runs only
    // while the request is on the wire, not while it waits for a connection.
    std::chrono::milliseconds inactivityTimeout{30'000};
    // The whole answer must have arrived this long after the request went on the wire (0: never
    // too late).
    std::chrono::milliseconds deadline{0};
    // A longer body fails.
    qint64 maxBodyBytes = noLimit;
    // Body bytes held for the reader before reading from the connection pauses, so that a reader
    // slower than the network holds the transfer back instead of filling memory. Without a
    // limit the body is held whole until read (maxBodyBytes bounds it).
    qint64 readBufferSize = noLimit;
    // The answer must be the whole file: only 200 is a success (a 206 slice, a 204 without body
    // or another 2xx is refused), or, with `rangeFrom`, the rest of it as a 206.
    bool wholeFile = false;
    // Asks only for the bytes from this offset to the end (Range: bytes=N-), and only if the file
    // is still the one `ifRange` names (its ETag or Last-Modified); otherwise the server sends
    // the whole file.
    std::optional<qint64> rangeFrom;
    QByteArray ifRange;
};

} // namespace torvane
