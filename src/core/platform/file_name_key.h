#pragma once

#include <QString>

namespace torvane {

// Two file names that the system's file systems take for the same file have the same key:
// Windows ignores case, other systems compare names as they are written.
QString fileNameKey(const QString& name);

} // namespace torvane
