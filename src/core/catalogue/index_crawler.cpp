#include "catalogue/index_crawler.h"

#include "catalogue/link_escapes.h"
#include "catalogue/page_links.h"
#include "download/cancel_exception.h"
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
    , m_settings(settings)
    , m_clientLifetime(client.lifetime()) {}

QCoro::Task<QStringList> IndexCrawler::getDownloadablesFromIndexData(QString indexData,
                                                                     QString pathPrefix) {
    QStringList entries;
    FolderPath folder{decodeLinkEscapes(pathPrefix), std::move(pathPrefix)};
    FetchedPage root;
    root.bytes = bytesOf(indexData);
    if (isSearched(folder.link)) {
        root.links = extractPageLinks(indexData);
    }
    indexData = QString();

    PageFetchAhead fetchAhead(m_client, m_indexLink, fetchAheadRules());
    m_fetchAhead = &fetchAhead;
    if (isSearched(folder.link)) {
        fetchAhead.addSubFolders({}, folder.link, root.links.subFolders);
    }
    QCoro::Task<> crawling = crawlFolder(std::move(root), std::move(folder), {}, entries);
    co_await crawling;
    m_fetchAhead = nullptr;
    if (abandoned()) {
        throw CancelException();
    }
    co_return entries;
}

bool IndexCrawler::isSearched(const QString& link) {
    return link != u"softwares_setups/" && link != u"updater_setups/";
}

bool IndexCrawler::abandoned() const {
    return m_clientLifetime.expired();
}

PageFetchAhead::Rules IndexCrawler::fetchAheadRules() const {
    return {
        .maxInFlight = std::max(1, m_settings.maxPagesInFlight),
        .isFollowed =
            [this](const QString& link) { return link.count(u'/') <= m_settings.maxFolderDepth; },
        .isSearched = &IndexCrawler::isSearched,
        .mayFetchAhead =
            [this](qsizetype pages, qint64 bytes) {
                return m_pagesRead + pages < m_settings.maxPages &&
                       m_heldBytes + bytes < m_settings.maxHeldBytes;
            },
    };
}

QCoro::Task<> IndexCrawler::crawlFolder(FetchedPage page, FolderPath path, CrawlPosition position,
                                        QStringList& entries) {
    if (!isSearched(path.link)) {
        co_return;
    }
    ++m_pagesRead;
    m_heldBytes += page.bytes;
    if (m_onPageRead) {
        m_onPageRead(m_pagesRead);
    }
    const PageLinks links = std::move(page.links);

    for (qsizetype i = 0; i < links.subFolders.size(); ++i) {
        const QString& folder = links.subFolders[i];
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
        CrawlPosition subPosition = position;
        subPosition.push_back(i);
        try {
            QCoro::Task<FetchedPage> fetching = m_fetchAhead->take(subPosition, subFolder.link);
            FetchedPage subPage = co_await fetching;
            if (abandoned()) {
                co_return;
            }
            QCoro::Task<> crawling = crawlFolder(std::move(subPage), std::move(subFolder),
                                                 std::move(subPosition), entries);
            co_await crawling;
        } catch (const std::exception&) {
            if (abandoned()) {
                co_return;
            }
            m_logger.warning(QStringLiteral("Searching executables into %1... FAILED (Reason: %2)")
                                 .arg(url, errorText(std::current_exception())));
        }
        if (abandoned()) {
            co_return;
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
