#include "platform/extended_length_path.h"

#ifdef Q_OS_WIN
#include <QDir>

namespace torvane {

std::wstring extendedLengthPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
    const QString prefixed = native.startsWith(QStringLiteral("\\\\"))
                                 ? QStringLiteral("\\\\?\\UNC\\") + native.mid(2)
                                 : QStringLiteral("\\\\?\\") + native;
    return prefixed.toStdWString();
}

} // namespace torvane
#endif
