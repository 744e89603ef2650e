#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace torvane::cli {

// Writes UTF-8 text to standard output or standard error, flushed at once so that it interleaves
// correctly with the log lines.
void printOut(const QString& text);
void printOutUtf8(QByteArrayView utf8);
void printErr(const QString& text);

// Whether standard output is a terminal, where a progress line can be redrawn in place.
bool outputIsTerminal();

// Why writing to standard output failed (a full disk, a closed pipe), if it ever did: what a
// script reads is then incomplete, and the command must not end as a success.
std::optional<QString> outputFailure();

// "Error: " + the text (its control characters escaped), in the user's language, on standard
// error.
void printErrorLine(const QString& errorText);

} // namespace torvane::cli
