#include "console.h"

#include "text/control_characters.h"
#include "text/localized_texts.h"

#include <cstdio>

namespace torvane::cli {

namespace {

void writeUtf8(std::FILE* stream, QByteArrayView utf8) {
    std::fwrite(utf8.data(), 1, static_cast<size_t>(utf8.size()), stream);
    std::fflush(stream);
}

void write(std::FILE* stream, const QString& text) {
    writeUtf8(stream, text.toUtf8());
}

} // namespace

void printOut(const QString& text) {
    write(stdout, text);
}

void printOutUtf8(QByteArrayView utf8) {
    writeUtf8(stdout, utf8);
}

void printErr(const QString& text) {
    write(stderr, text);
}

void printErrorLine(const QString& errorText) {
    const Language language = systemLanguage();
    printErr(texts::error.get(language) + texts::colon.get(language) +
             escapeControlCharacters(errorText) + QLatin1Char('\n'));
}

} // namespace torvane::cli
