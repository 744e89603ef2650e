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
void printErrUtf8(QByteArrayView utf8);

// Whether standard output is a terminal, where a progress line can be redrawn in place.
bool outputIsTerminal();

// The live line of a terminal: drawn over the one before (blanks over what that one had beyond
// it, no escape sequence, which a Windows console would show as it is), cleared before anything
// is written on standard error and drawn again after it, so that a log line never lands inside
// it. endLiveLine() leaves the last one on screen and goes to the next line.
void showLiveLine(const QString& line);
void endLiveLine();

// Why writing to standard output failed (a full disk, a closed pipe), if it ever did: what a
// script reads is then incomplete, and the command must not end as a success.
std::optional<QString> outputFailure();

// "<title>: <text>" (its control characters escaped but line feeds) on standard error.
void printWarningLine(const QString& title, const QString& text);

// "Error: " + the text (its control characters escaped), in the user's language, on standard
// error.
void printErrorLine(const QString& errorText);

} // namespace torvane::cli
