#pragma once

#include <QString>

namespace torvane {

enum class DownloadStatus { NotStarted, InProgress, Ended, Error };

// "DownloadStatus.NotStarted", ...
QString downloadStatusText(DownloadStatus status);

} // namespace torvane
