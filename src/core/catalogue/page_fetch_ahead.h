#pragma once

#include "catalogue/page_links.h"
#include "download/completion.h"
#include "net/delete_later.h"
#include "net/http_reply.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace torvane {

class IndexClient;

// Where a folder stands in the crawl: the place of each sub-folder link on the way from the root
// page. Compared element by element, positions come in the order the crawl reads the folders
// (a folder, then its sub-folders, before the folder's next sibling).
using CrawlPosition = std::vector<qsizetype>;

// A listing page as the crawl needs it: its links, and how many bytes its text held.
struct FetchedPage {
    PageLinks links;
    qint64 bytes = 0;
};

// Fetches the crawl's listing pages before the crawl reaches them: as soon as a page's sub-folder
// links are known, their pages are requested, the folder the crawl will read first first, with at
// most a set number of requests in flight. The crawl takes each page in its own order and order
// of its own; nothing it shows depends on when a page arrived. Destroyed, it aborts every request
// still in flight.
class PageFetchAhead : public QObject {
    Q_OBJECT
public:
    struct Rules {
        int maxInFlight = 8;
        // Whether the crawl would follow a sub-folder at this link (relative to the index).
        std::function<bool(const QString& link)> isFollowed;
        // Whether the crawl reads the links of the page at this link.
        std::function<bool(const QString& link)> isSearched;
        // Whether a further page may be fetched ahead, with `pages` fetched (or on the way) and
        // `bytes` held that the crawl has not taken yet.
        std::function<bool(qsizetype pages, qint64 bytes)> mayFetchAhead;
    };

    PageFetchAhead(IndexClient& client, QString indexLink, Rules rules);
    ~PageFetchAhead() override;

    // The page at `parent` (at `parentLink`) links to `subFolders`: their pages may be fetched.
    void addSubFolders(const CrawlPosition& parent, const QString& parentLink,
                       const QStringList& subFolders);

    // The page of the folder at `position`, fetched ahead or now; throws as
    // IndexClient::getText() does.
    QCoro::Task<FetchedPage> take(CrawlPosition position, QString link);

private:
    struct Page {
        QString link;
        LaterDeleted<HttpReply> reply; // while in flight
        std::optional<FetchedPage> fetched;
        std::exception_ptr error;

        // Fetched, or failed.
        bool done() const { return fetched || error; }
    };

    void startRequests();
    void start(const CrawlPosition& position, const QString& link);
    void onFinished(const CrawlPosition& position);

    IndexClient& m_client;
    QString m_indexLink;
    Rules m_rules;
    // Known and not requested yet, in crawl order.
    std::map<CrawlPosition, QString> m_known;
    // Requested and not taken yet.
    std::map<CrawlPosition, Page> m_requested;
    int m_inFlight = 0;
    qint64 m_heldBytes = 0;
    // The page the crawl waits for, and the news of its arrival.
    std::optional<CrawlPosition> m_wanted;
    std::unique_ptr<Completion> m_arrival;
};

} // namespace torvane
