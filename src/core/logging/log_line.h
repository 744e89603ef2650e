#pragma once

#include "logging/log_record.h"

namespace torvane {

// "2024-03-05 14:03:07.123", followed by three more digits when the microseconds are not zero.
QString formatLogTime(std::chrono::system_clock::time_point time);

// "[LEVEL] [time]: message"
QString formatLogLine(const LogRecord& record);

} // namespace torvane
