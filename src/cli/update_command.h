#pragma once

#include "net/http_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace torvane::cli {

// Looks for a newer Torvane on the index. With `checkOnly`, says whether one exists: 0 when up to
// date, 10 when an update exists. Otherwise downloads it, checks its signature and starts it:
// 0 when started (or up to date), 1 when the update failed, 3 when the index cannot be read.
// `indexKey` is the key the index's checksums must be signed with (empty: none).
QCoro::Task<int> runUpdate(HttpClient& network, QString indexLink, QString indexKey,
                           bool checkOnly);

} // namespace torvane::cli
