#include "logging/log_sink.h"

#include "logging/log_line.h"
#include "logging/logger.h"

#include <cstdio>

namespace torvane {

void installLogSink() {
    Logger& root = Logger::root();
    root.setThreshold(LogLevel::all);
    root.subscribe([](const LogRecord& record) {
        const QByteArray line = formatLogLine(record).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    });
}

} // namespace torvane
