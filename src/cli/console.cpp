#include "console.h"

#include "platform/console_stream.h"
#include "text/control_characters.h"
#include "text/localized_texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace torvane::cli {

namespace {

// Why the first write to standard output that failed did, if one did.
std::optional<QString> outputFailureReason;

void writeUtf8(std::FILE* stream, QByteArrayView utf8) {
    errno = 0;
    if (!writeUtf8To(stream, utf8) && stream == stdout && !outputFailureReason) {
        outputFailureReason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                         : QStringLiteral("write error");
    }
}

void write(std::FILE* stream, const QString& text) {
    writeUtf8(stream, text.toUtf8());
}

// The live line on screen, if one is.
QString liveLine;

// Whether standard error shows on the terminal of the live line.
bool errorsShareTheTerminal() {
    return isatty(fileno(stderr)) != 0;
}

} // namespace

bool outputIsTerminal() {
    return isatty(fileno(stdout)) != 0;
}

void printOut(const QString& text) {
    write(stdout, text);
}

void printOutUtf8(QByteArrayView utf8) {
    writeUtf8(stdout, utf8);
}

void printErr(const QString& text) {
    printErrUtf8(text.toUtf8());
}

void printErrUtf8(QByteArrayView utf8) {
    const bool overLiveLine = !liveLine.isEmpty() && errorsShareTheTerminal();
    if (overLiveLine) {
        write(stdout, u'\r' + QString(liveLine.size(), u' ') + u'\r');
    }
    writeUtf8(stderr, utf8);
    if (overLiveLine) {
        write(stdout, liveLine);
    }
}

void showLiveLine(const QString& line) {
    const qsizetype blanks = std::max<qsizetype>(0, liveLine.size() - line.size());
    liveLine = line;
    write(stdout, u'\r' + line + QString(blanks, u' '));
}

void endLiveLine() {
    if (!liveLine.isEmpty()) {
        liveLine.clear();
        write(stdout, QStringLiteral("\n"));
    }
}

void printWarningLine(const QString& title, const QString& text) {
    printErr(escapeControlCharacters(title + texts::colon.get(systemLanguage()) + text, u"\n") +
             u'\n');
}

std::optional<QString> outputFailure() {
    return outputFailureReason;
}

void printErrorLine(const QString& errorText) {
    const Language language = systemLanguage();
    printErr(texts::error.get(language) + texts::colon.get(language) +
             escapeControlCharacters(errorText) + QLatin1Char('\n'));
}

} // namespace torvane::cli
