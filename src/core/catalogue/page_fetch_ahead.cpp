#include "catalogue/page_fetch_ahead.h"

#include "net/index_client.h"

namespace torvane {

PageFetchAhead::PageFetchAhead(IndexClient& client, QString indexLink, Rules rules)
    : m_client(client)
    , m_indexLink(std::move(indexLink))
    , m_rules(std::move(rules)) {}

PageFetchAhead::~PageFetchAhead() {
    for (auto& [position, page] : m_requested) {
        if (page.reply) {
            page.reply->disconnect(this);
            page.reply->abort();
        }
    }
}

void PageFetchAhead::addSubFolders(const CrawlPosition& parent, const QString& parentLink,
                                   const QStringList& subFolders) {
    for (qsizetype i = 0; i < subFolders.size(); ++i) {
        QString link = parentLink + subFolders[i];
        if (m_rules.isFollowed(link)) {
            CrawlPosition position = parent;
            position.push_back(i);
            m_known.emplace(std::move(position), std::move(link));
        }
    }
    startRequests();
}

QCoro::Task<FetchedPage> PageFetchAhead::take(CrawlPosition position, QString link) {
    if (!m_requested.contains(position)) {
        m_known.emplace(position, std::move(link));
    }
    auto page = m_requested.find(position);
    if (page == m_requested.end() || !page->second.done()) {
        m_wanted = position;
        m_arrival = std::make_unique<Completion>();
        startRequests();
        QCoro::Task<> arriving = m_arrival->wait();
        co_await arriving;
        m_wanted.reset();
        page = m_requested.find(position);
    }
    Page taken = std::move(page->second);
    m_requested.erase(page);
    if (taken.fetched) {
        m_heldBytes -= taken.fetched->bytes;
    }
    // No request starts here: the crawl has yet to count the page it takes, and the bounds would
    // miss it. The next wait or arrival starts what the freed places allow.
    if (taken.error) {
        std::rethrow_exception(taken.error);
    }
    co_return std::move(*taken.fetched);
}

void PageFetchAhead::startRequests() {
    // The page the crawl waits for goes first, whatever the bounds: the crawl itself asks for it.
    if (m_wanted && m_inFlight < m_rules.maxInFlight) {
        if (const auto wanted = m_known.find(*m_wanted); wanted != m_known.end()) {
            const auto [position, link] = *wanted;
            m_known.erase(wanted);
            start(position, link);
        }
    }
    while (m_inFlight < m_rules.maxInFlight && !m_known.empty() &&
           m_rules.mayFetchAhead(static_cast<qsizetype>(m_requested.size()), m_heldBytes)) {
        const auto [position, link] = *m_known.begin();
        m_known.erase(m_known.begin());
        start(position, link);
    }
}

void PageFetchAhead::start(const CrawlPosition& position, const QString& link) {
    Page& page = m_requested[position];
    page.link = link;
    page.reply = m_client.send(QUrl(m_indexLink + link));
    ++m_inFlight;
    connect(page.reply.get(), &HttpReply::finished, this,
            [this, position] { onFinished(position); });
}

void PageFetchAhead::onFinished(const CrawlPosition& position) {
    Page& page = m_requested.at(position);
    --m_inFlight;
    try {
        const QString text = IndexClient::textOf(*page.reply);
        FetchedPage fetched;
        fetched.bytes = text.size() * qint64(sizeof(QChar));
        // Only the links are kept while the page waits for the crawl.
        if (m_rules.isSearched(page.link)) {
            fetched.links = extractPageLinks(text);
        }
        m_heldBytes += fetched.bytes;
        page.fetched = std::move(fetched);
    } catch (const std::exception&) {
        page.error = std::current_exception();
    }
    page.reply.reset();
    if (page.fetched) {
        addSubFolders(position, page.link, page.fetched->links.subFolders);
    }
    if (m_wanted == position) {
        m_arrival->fulfil();
    }
    startRequests();
}

} // namespace torvane
