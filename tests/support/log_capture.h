#pragma once

#include "logging/logger.h"

#include <QStringList>

// Collects "[LEVEL] message" for every record while it lives.
class LogCapture {
public:
    LogCapture() {
        torvane::Logger::root().setThreshold(torvane::LogLevel::all);
        m_handle = torvane::Logger::root().subscribe([this](const torvane::LogRecord& record) {
            lines.append(QLatin1Char('[') + record.level.name + QStringLiteral("] ") +
                         record.message);
        });
    }
    ~LogCapture() { torvane::Logger::root().unsubscribe(m_handle); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines;

private:
    int m_handle;
};
