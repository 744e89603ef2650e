#pragma once

#include "net/http_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace torvane::cli {

// Copies the install script into `folder` and starts it there: 0, or 1 when it could not be.
QCoro::Task<int> runInstallAll(HttpClient& network, QString indexLink, QString folder);

} // namespace torvane::cli
