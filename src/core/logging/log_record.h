#pragma once

#include "logging/log_level.h"

#include <QString>

#include <chrono>

namespace torvane {

struct LogRecord {
    LogLevel level;
    QString message;
    QString loggerName;
    std::chrono::system_clock::time_point time;
};

} // namespace torvane
