#pragma once

#include <memory>

class QNetworkAccessManager;

namespace torvane {

// The one network access manager of the process: connections are reused from one request to the
// next, but nothing of the program's own (no cookie) is carried between requests. It honours the
// system's proxy settings and the usual proxy environment variables.
std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager();

} // namespace torvane
