#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace torvane {

class IndexClient;
class Logger;

struct CrawlSettings {
    // Deeper sub-folders are not followed: a server-side loop (a link to a parent served as a
    // new folder at every level) would otherwise make the crawl endless.
    int maxFolderDepth = 16;
};

// Reads the index: follows every relative sub-folder link of a listing page, one request after
// another, and lists the target of every link as a path relative to the index link.
class IndexCrawler {
public:
    IndexCrawler(IndexClient& client, QString indexLink, const Logger& logger,
                 CrawlSettings settings = {});

    // The crawl entries of the folder whose listing page is `indexData` (at `pathPrefix`,
    // "" for the root, otherwise ending with "/") and of every folder below it: each
    // sub-folder's entries first, in page order, then the page's own links. A sub-folder that
    // cannot be read is logged and skipped.
    QCoro::Task<QStringList> getDownloadablesFromIndexData(QString indexData,
                                                           QString pathPrefix = {});

private:
    IndexClient& m_client;
    QString m_indexLink;
    const Logger& m_logger;
    CrawlSettings m_settings;
};

} // namespace torvane
