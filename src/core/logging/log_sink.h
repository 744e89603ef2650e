#pragma once

#include <QByteArrayView>

namespace torvane {

// Where a log line goes: its UTF-8 bytes, line end included.
using LogLineWriter = void (*)(QByteArrayView line);

// Lets every record through the root logger and writes each as one line on the developer log
// (standard error, or through `writeLine` for a program that shares that terminal with a line of
// its own), flushed at once so lines interleave correctly with other output.
void installLogSink(LogLineWriter writeLine = nullptr);

} // namespace torvane
