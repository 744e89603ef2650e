#include "platform/temporary_folder.h"

#include <QDir>

namespace torvane {

QString temporaryFolderPath() {
    return QDir::tempPath();
}

} // namespace torvane
