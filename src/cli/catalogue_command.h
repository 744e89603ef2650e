#pragma once

#include "net/http_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace torvane::cli {

struct CatalogueOptions {
    QString indexLink;
    bool json = false;
    // The key the index's checksums must be signed with; empty: none.
    QString indexKey = {};
};

// Reads the catalogue of the index and prints it; returns the exit code.
QCoro::Task<int> runCatalogue(HttpClient& manager, CatalogueOptions options);

} // namespace torvane::cli
