#pragma once

#include "net/http_client.h"
#include "setup_rule/setup_words.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace torvane::cli {

struct DownloadOptions {
    QString indexLink;
    QStringList packs;
    QStringList selected;
    QStringList unselected;
    std::optional<QString> folder;
    bool json = false;
    bool skipExisting = false;
    // The key the index's checksums must be signed with; empty: none.
    QString indexKey = {};
    // The processor of the PCs the setups are chosen for; absent: this PC's.
    std::optional<setup_rule::Architecture> architecture = {};
};

// Refreshes, applies the packs and the choices, downloads the batch and prints the end report.
// 0 when everything was downloaded, 1 when anything failed or was cancelled, 2 for an unknown
// pack or software or no folder, 3 when the catalogue cannot be read.
QCoro::Task<int> runDownload(HttpClient& network, DownloadOptions options);

} // namespace torvane::cli
