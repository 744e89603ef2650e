#pragma once

#include "net/http_client.h"
#include "setup_rule/setup_words.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace torvane::cli {

struct CatalogueOptions {
    QString indexLink;
    bool json = false;
    // The key the index's checksums must be signed with; empty: none.
    QString indexKey = {};
    // The processor of the PCs the setups are chosen for; absent: this PC's.
    std::optional<setup_rule::Architecture> architecture = {};
    // The software whose setups to print in rank order, instead of the catalogue.
    std::optional<QString> why = {};
};

// Reads the catalogue of the index and prints it; returns the exit code.
QCoro::Task<int> runCatalogue(HttpClient& manager, CatalogueOptions options);

} // namespace torvane::cli
