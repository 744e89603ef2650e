#pragma once

#include "catalogue/downloadables.h"
#include "catalogue/index_crawler.h"
#include "catalogue/packs_file.h"
#include "text/text.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace torvane {

class IndexClient;
class Logger;

// What the index says about the application's own setups.
struct UpdateCheck {
    // False when the index holds no setup of the application: the caller keeps what it knew.
    bool setupFamilyFound = false;
    // Path, relative to the index link, of a setup newer than the running application.
    std::optional<QString> updateSetupName;
};

struct Catalogue {
    // The address the entries are relative to, and so the packs file, the setups and the
    // application's own setups: the index link, or where the index link's page redirected.
    QString indexLink;
    QStringList entries;
    Downloadables downloadables;
    PacksFile packsFile;
    // Every pack some software belongs to, sorted.
    QStringList packs;
    UpdateCheck update;
    // What the user should know of a catalogue read all the same: a checksums file that checks
    // no setup, lines of it that name no file.
    QList<Text> warnings;
};

// Reads the whole catalogue from the index: the root page, the crawl, the families, the packs
// file matched against them, the checksums of their setups (see indexChecksumsOf(); a non-empty
// `indexPublicKey` requires them signed, and every setup listed), and the update check. A root
// page that redirects elsewhere makes its final address the catalogue's index link (logged once).
// Failures of the root page, of the packs file, of the checksums or of their content are thrown; a
// sub-folder that fails is only logged. Each software's setup is the one chosen for `pc`.
// `onPageRead` follows the crawl, page by page.
QCoro::Task<Catalogue> readCatalogue(IndexClient& client, QString indexLink, const Logger& logger,
                                     CrawlSettings settings = {}, QString indexPublicKey = {},
                                     setup_rule::Pc pc = {}, PageReadObserver onPageRead = {});

// Looks for a setup of the application newer than the running one, and logs what it found.
UpdateCheck checkForUpdate(const Downloadables& downloadables, const Logger& logger);

} // namespace torvane
