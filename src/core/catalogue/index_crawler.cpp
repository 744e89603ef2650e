#include "catalogue/index_crawler.h"

#include "catalogue/link_escapes.h"
#include "catalogue/page_links.h"
#include "logging/logger.h"
#include "net/errors.h"
#include "net/index_client.h"

namespace torvane {

namespace {

// What an entry costs beyond its characters: the string's header and its place in the list.
constexpr qint64 entryOverhead = 48;

qint64 bytesOf(const QString& text) {
    return text.size() * qint64(sizeof(QChar));
}

} // namespace

IndexCrawler::IndexCrawler(IndexClient& client, QString indexLink, const Logger& logger,
                           CrawlSettings settings)
    : m_client(client)
    , m_indexLink(std::move(indexLink))
    , m_logger(logger)
    , m_settings(settings) {}

QCoro::Task<QStringList> IndexCrawler::getDownloadablesFromIndexData(QString indexData,
                                                                     QString pathPrefix) {
    QStringList entries;
    FolderPath folder{decodeLinkEscapes(pathPrefix), std::move(pathPrefix)};
    QCoro::Task<> crawling = crawlFolder(std::move(indexData), std::move(folder), entries);
    co_await crawling;
    co_return entries;
}

QCoro::Task<> IndexCrawler::crawlFolder(QString indexData, FolderPath path, QStringList& entries) {
    if (path.link == u"softwares_setups/" || path.link == u"updater_setups/") {
        co_return;
    }
    ++m_pagesRead;
    m_heldBytes += bytesOf(indexData);
    // Only the links are kept while the sub-folders are read.
    const PageLinks links = extractPageLinks(indexData);
    indexData = QString();

    for (const QString& folder : links.subFolders) {
        FolderPath subFolder{path.name + decodeLinkEscapes(folder), path.link + folder};
        const QString url = m_indexLink + subFolder.link;
        if (subFolder.link.count(u'/') > m_settings.maxFolderDepth) {
            m_logger.warning(
                QStringLiteral("Not searching into ") + url +
                QStringLiteral(": deeper than %1 folder levels").arg(m_settings.maxFolderDepth));
            continue;
        }
        if (const std::optional<QString> bound = reachedBound()) {
            stop(url, *bound);
        }
        if (m_stopped) {
            break;
        }
        try {
            QCoro::Task<QString> fetching = m_client.getText(QUrl(url));
            QString page = co_await fetching;
            QCoro::Task<> crawling = crawlFolder(std::move(page), std::move(subFolder), entries);
            co_await crawling;
        } catch (const std::exception&) {
            m_logger.warning(QStringLiteral("Searching executables into %1... FAILED (Reason: %2)")
                                 .arg(url, errorText(std::current_exception())));
        }
    }

    for (const QString& target : links.targets) {
        QString entry = path.name + target;
        const qint64 cost = bytesOf(entry) + entryOverhead;
        if (m_heldBytes + cost > m_settings.maxHeldBytes) {
            stop(m_indexLink + path.link, bytesBound());
            break;
        }
        m_heldBytes += cost;
        entries.append(std::move(entry));
    }

    m_logger.fine(
        QStringLiteral("Searching executables into %1%2... OK").arg(m_indexLink, path.link));
}

std::optional<QString> IndexCrawler::reachedBound() const {
    if (m_pagesRead >= m_settings.maxPages) {
        return QStringLiteral("%1 pages read").arg(m_settings.maxPages);
    }
    if (m_heldBytes >= m_settings.maxHeldBytes) {
        return bytesBound();
    }
    return std::nullopt;
}

QString IndexCrawler::bytesBound() const {
    return QStringLiteral("%1 bytes of pages held").arg(m_settings.maxHeldBytes);
}

void IndexCrawler::stop(const QString& url, const QString& bound) {
    if (!m_stopped) {
        m_stopped = true;
        m_logger.warning(QStringLiteral("Not searching further than ") + url +
                         QStringLiteral(": the crawl has reached its bound of ") + bound);
    }
}

} // namespace torvane
