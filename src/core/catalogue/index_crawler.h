#pragma once

#include "catalogue/page_fetch_ahead.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace torvane {

class IndexClient;
class Logger;

// Bounds of a crawl, so that no server can make it endless or fill the memory: one that offers
// new folders on every page, or links to a parent served as a new folder at every level.
struct CrawlSettings {
    // Deeper sub-folders are not followed.
    int maxFolderDepth = 16;
    // Past this many pages read, no further folder is followed.
    int maxPages = 10'000;
    // The pages read and the entries taken from them hold at most about this many bytes: past it
    // no further folder is followed and no further entry taken.
    qint64 maxHeldBytes = 256 * 1024 * 1024;
    // Pages requested ahead of the crawl at once (1: one page after another). What the crawl
    // finds does not depend on it. Pages fetched ahead count against the bounds above: past
    // them none is fetched ahead, and those the crawl never reaches are dropped (at most as many
    // pages again as the bound).
    int maxPagesInFlight = 8;
};

// Told the number of listing pages read so far, after each one: the crawl's progress.
using PageReadObserver = std::function<void(int pagesRead)>;

// Reads the index: follows every relative sub-folder link of a listing page, and lists the target
// of every link as a path relative to the index link. The pages are read in order, one folder's
// sub-folders before its next sibling, and fetched ahead of that order (PageFetchAhead).
class IndexCrawler {
public:
    IndexCrawler(IndexClient& client, QString indexLink, const Logger& logger,
                 CrawlSettings settings = {});

    // The crawl entries of the folder whose listing page is `indexData` (at `pathPrefix` as
    // linked, "" for the root, otherwise ending with "/") and of every folder below it, with
    // their percent escapes decoded (decodeLinkEscapes()): each
    // sub-folder's entries first, in page order, then the page's own links. A sub-folder that
    // cannot be read is logged and skipped; past a bound of the settings the crawl stops
    // following and taking entries, says so once, and returns what it found. Throws
    // CancelException when the client is destroyed meanwhile (its requests are then aborted).
    QCoro::Task<QStringList> getDownloadablesFromIndexData(QString indexData,
                                                           QString pathPrefix = {});

    void setPageReadObserver(PageReadObserver observer) { m_onPageRead = std::move(observer); }

private:
    // Where a folder is, relative to the index link.
    struct FolderPath {
        // With its percent escapes decoded: the prefix of its entries.
        QString name;
        // As the pages link to it: where its page is fetched from.
        QString link;
    };

    // Appends the entries of the folder and of every folder below it to `entries`, which the
    // caller keeps alive until the task ends.
    QCoro::Task<> crawlFolder(FetchedPage page, FolderPath path, CrawlPosition position,
                              QStringList& entries);
    // The top-level "softwares_setups/" and "updater_setups/" are fetched, and nothing is taken.
    static bool isSearched(const QString& link);
    // True once the client is gone: nothing of the crawl's owner may be touched.
    bool abandoned() const;
    PageFetchAhead::Rules fetchAheadRules() const;
    // The bound the crawl has reached ("10000 pages read"), if any.
    std::optional<QString> reachedBound() const;
    QString bytesBound() const;
    // Stops following folders from `url` on, saying so the first time.
    void stop(const QString& url, const QString& bound);

    IndexClient& m_client;
    QString m_indexLink;
    const Logger& m_logger;
    CrawlSettings m_settings;
    int m_pagesRead = 0;
    qint64 m_heldBytes = 0;
    bool m_stopped = false;
    std::weak_ptr<const void> m_clientLifetime;
    PageFetchAhead* m_fetchAhead = nullptr;
    PageReadObserver m_onPageRead;
};

} // namespace torvane
