#pragma once

#include <QByteArrayView>
#include <QString>

namespace torvane::cli {

// Writes UTF-8 text to standard output or standard error, flushed at once so that it interleaves
// correctly with the log lines.
void printOut(const QString& text);
void printOutUtf8(QByteArrayView utf8);
void printErr(const QString& text);

// "Error: " + the text (its control characters escaped), in the user's language, on standard
// error.
void printErrorLine(const QString& errorText);

} // namespace torvane::cli
