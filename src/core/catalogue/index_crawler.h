#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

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
};

// Reads the index: follows every relative sub-folder link of a listing page, one request after
// another, and lists the target of every link as a path relative to the index link.
class IndexCrawler {
public:
    IndexCrawler(IndexClient& client, QString indexLink, const Logger& logger,
                 CrawlSettings settings = {});

    // The crawl entries of the folder whose listing page is `indexData` (at `pathPrefix` as
    // linked, "" for the root, otherwise ending with "/") and of every folder below it, with
    // their percent escapes decoded (decodeLinkEscapes()): each
    // sub-folder's entries first, in page order, then the page's own links. A sub-folder that
    // cannot be read is logged and skipped; past a bound of the settings the crawl stops
    // following and taking entries, says so once, and returns what it found.
    QCoro::Task<QStringList> getDownloadablesFromIndexData(QString indexData,
                                                           QString pathPrefix = {});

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
    QCoro::Task<> crawlFolder(QString indexData, FolderPath path, QStringList& entries);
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
};

} // namespace torvane
