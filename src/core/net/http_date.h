#pragma once

#include <QByteArrayView>
#include <QDateTime>

#include <optional>

namespace torvane {

// The time an HTTP-date names (a Date or Last-Modified field), in UTC: the preferred form
// "Sun, 06 Nov 1994 08:49:37 GMT" and the two obsolete ones every recipient must still read,
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994". Nothing for any other text.
std::optional<QDateTime> parseHttpDate(QByteArrayView text);

} // namespace torvane
