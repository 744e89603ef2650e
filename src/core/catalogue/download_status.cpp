#include "catalogue/download_status.h"

namespace torvane {

QString downloadStatusText(DownloadStatus status) {
    switch (status) {
    case DownloadStatus::NotStarted:
        return QStringLiteral("DownloadStatus.NotStarted");
    case DownloadStatus::InProgress:
        return QStringLiteral("DownloadStatus.InProgress");
    case DownloadStatus::Ended:
        return QStringLiteral("DownloadStatus.Ended");
    case DownloadStatus::Error:
        return QStringLiteral("DownloadStatus.Error");
    }
    return {};
}

} // namespace torvane
