#include "logging/log_sink.h"

#include "logging/log_line.h"
#include "logging/logger.h"
#include "text/control_characters.h"

#include <cstdio>

namespace torvane {

void installLogSink() {
    Logger& root = Logger::root();
    root.setThreshold(LogLevel::all);
    root.subscribe([](const LogRecord& record) {
        // A record keeps its line breaks; other control characters from the index are shown, not
        // played on the terminal.
        const QByteArray line =
            escapeControlCharacters(formatLogLine(record), u"\n\t").toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    });
}

} // namespace torvane
