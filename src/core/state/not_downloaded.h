#pragma once

#include "text/text.h"

#include <QList>
#include <QString>

namespace torvane {

// A software a batch did not download, and why, in either language.
struct NotDownloaded {
    QString name;
    Text reason;
};

using NotDownloadedList = QList<NotDownloaded>;

} // namespace torvane
