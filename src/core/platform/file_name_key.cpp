#include "platform/file_name_key.h"

namespace torvane {

QString fileNameKey(const QString& name) {
#ifdef Q_OS_WIN
    return name.toCaseFolded();
#else
    return name;
#endif
}

} // namespace torvane
