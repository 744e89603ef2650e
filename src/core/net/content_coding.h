#pragma once

#include "net/http_response_parser.h"

#include <QString>
#include <QUrl>

#include <exception>

namespace torvane {

// The content codings an answer's head names besides identity ("gzip", "br, gzip"), as the head
// writes them; empty when the body is the bytes as the server holds them, the only form Torvane
// asks for (Accept-Encoding: identity).
QString contentCodingOf(const HttpResponseHead& head);

// Whether `coding` is the very format of a file of that name (a .gz or .tgz labelled gzip, as
// servers that map extensions to codings label it): its bytes are then the file's own.
bool isFormatOfFile(const QString& coding, const QString& fileName);

// The failure of an answer from `url` coded although it was asked not to be.
std::exception_ptr codedAnswerError(const QString& coding, const QUrl& url);

} // namespace torvane
