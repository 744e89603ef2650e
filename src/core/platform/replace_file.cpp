#include "platform/replace_file.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace torvane {

#ifdef Q_OS_WIN
namespace {

// The path in the form that lifts the 260-character limit on a whole path (as Qt's own file
// functions do), so that a name the file system accepts is not refused for its folder's length.
std::wstring extendedLengthPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
    const QString prefixed = native.startsWith(QStringLiteral("\\\\"))
                                 ? QStringLiteral("\\\\?\\UNC\\") + native.mid(2)
                                 : QStringLiteral("\\\\?\\") + native;
    return prefixed.toStdWString();
}

} // namespace
#endif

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
