#include "logging/console_lines.h"

#include "platform/console_stream.h"
#include "text/control_characters.h"

#include <atomic>

namespace torvane {

namespace {

std::atomic<std::FILE*> consoleStream{nullptr};

} // namespace

void setConsoleLineStream(std::FILE* stream) {
    consoleStream = stream;
}

void printConsoleLine(const QString& line) {
    std::FILE* stream = consoleStream.load();
    if (!stream) {
        stream = stdout;
    }
    const QByteArray bytes = escapeControlCharacters(line, u"\t").toUtf8() + '\n';
    writeUtf8To(stream, bytes);
}

} // namespace torvane
