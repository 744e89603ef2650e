#pragma once

#include <QString>

#ifdef Q_OS_WIN
#include <string>

namespace torvane {

// The path in the form that lifts the 260-character limit on a whole path ("\\?\C:\..." or
// "\\?\UNC\server\share\..."), as Qt's own file functions do, for the system's functions called
// directly: a name the file system accepts is then not refused for its folder's length.
std::wstring extendedLengthPath(const QString& path);

} // namespace torvane
#endif
