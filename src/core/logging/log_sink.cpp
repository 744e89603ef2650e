#include "logging/log_sink.h"

#include "logging/log_line.h"
#include "logging/logger.h"
#include "platform/console_stream.h"
#include "text/control_characters.h"

#include <cstdio>

namespace torvane {

void installLogSink(LogLineWriter writeLine) {
    Logger& root = Logger::root();
    root.setThreshold(LogLevel::all);
    root.subscribe([writeLine](const LogRecord& record) {
        // One record, one line: a line break or another control character from the index is
        // shown, neither played on the terminal nor starting a line of its own.
        const QByteArray line =
            escapeControlCharacters(formatLogLine(record), u"\t").toUtf8() + '\n';
        if (writeLine) {
            writeLine(line);
        } else {
            writeUtf8To(stderr, line);
        }
    });
}

} // namespace torvane
