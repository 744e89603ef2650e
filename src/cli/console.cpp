#include "console.h"

#include "text/control_characters.h"
#include "text/localized_texts.h"

#include <cstdio>

namespace torvane::cli {

namespace {

void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void printOut(const QString& text) {
    write(stdout, text);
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
