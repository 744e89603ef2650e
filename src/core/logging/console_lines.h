#pragma once

#include <QString>

#include <cstdio>

namespace torvane {

// A few lines go to whoever watches the console, outside the application log: on standard output
// by default. torvane-cli, whose standard output carries its results, sends them to standard
// error with the log.
void setConsoleLineStream(std::FILE* stream);

// Writes `line` (its control characters and line breaks escaped, as in the log) and a line end.
void printConsoleLine(const QString& line);

} // namespace torvane
