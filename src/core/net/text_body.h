#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace torvane {

// Decodes a response body in the charset its Content-Type names. With no charset named (or one
// Qt does not know), valid UTF-8 is read as UTF-8 and anything else as Windows-1252, the charset
// of a spreadsheet's CSV export and of most Latin-1 file names on a Windows PC. Throws FormatError
// for a body that is not valid text in a named charset, or that holds NUL characters, as binary
// files do.
QString decodeTextBody(const QByteArray& body, const QString& contentType, const QUrl& url);

} // namespace torvane
