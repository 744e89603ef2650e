#pragma once

#include <QString>

namespace torvane {

// The system's folder for temporary files, without a final "/".
QString temporaryFolderPath();

} // namespace torvane
