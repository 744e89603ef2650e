#include "platform/replace_file.h"

#include "platform/extended_length_path.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace torvane {

std::optional<QString> replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // rename() refuses an existing target on Windows; MoveFileEx replaces it.
    const std::wstring source = extendedLengthPath(from);
    const std::wstring target = extendedLengthPath(to);
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return std::nullopt;
    }
    return qt_error_string(static_cast<int>(GetLastError()));
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        return std::nullopt;
    }
    return qt_error_string(errno);
#endif
}

} // namespace torvane
