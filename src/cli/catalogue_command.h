#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace torvane::cli {

struct CatalogueOptions {
    QString indexLink;
    bool json = false;
};

// Reads the catalogue of the index and prints it; returns the exit code.
QCoro::Task<int> runCatalogue(QNetworkAccessManager& manager, CatalogueOptions options);

} // namespace torvane::cli
