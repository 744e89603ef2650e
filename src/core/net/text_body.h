#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace torvane {

// Decodes a response body in the charset its Content-Type names (UTF-8 when it names none or
// one Qt does not know). Throws FormatError for a body that is not valid text in that charset
// or that holds NUL characters, as binary files do.
QString decodeTextBody(const QByteArray& body, const QString& contentType, const QUrl& url);

} // namespace torvane
