#pragma once

#include <QString>

namespace torvane {

// A level orders records; its name is what a log line prints.
struct LogLevel {
    QString name;
    int value;

    static const LogLevel all;
    static const LogLevel finest;
    static const LogLevel fine;
    static const LogLevel info;
    static const LogLevel warning;
    static const LogLevel severe;
};

} // namespace torvane
