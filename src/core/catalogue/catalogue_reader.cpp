#include "catalogue/catalogue_reader.h"

#include "download/cancel_exception.h"
#include "logging/logger.h"
#include "net/index_client.h"

namespace torvane {

UpdateCheck checkForUpdate(const Downloadables& downloadables, const Logger& logger) {
    const DownloadableInfo* family = downloadables.find(QStringLiteral("Resources/Setup_Torvane_"));
    if (!family) {
        logger.severe(QStringLiteral("Cannot found Setup_Torvane_X.X.X on index"));
        return {};
    }
    if (family->lastVersionAvailableIsAbove()) {
        logger.fine(QStringLiteral("Update available to version ") + family->getLastVersion());
        return {true, family->getLastVersionName()};
    }
    logger.fine(QStringLiteral("No update available, last version found is ") +
                family->getLastVersion());
    return {true, std::nullopt};
}

QCoro::Task<Catalogue> readCatalogue(IndexClient& client, QString indexLink, const Logger& logger,
                                     CrawlSettings settings) {
    const std::weak_ptr<const void> clientLifetime = client.lifetime();
    QCoro::Task<QString> fetching = client.getText(QUrl(indexLink));
    const QString root = co_await fetching;
    // The packs file is on its way while the index is crawled; it is read after the crawl.
    const LaterDeleted<HttpReply> packsReply =
        client.send(QUrl(indexLink + QStringLiteral("Resources/packs.csv")));
    logger.fine(QStringLiteral("Parsing..."));
    Catalogue catalogue;
    IndexCrawler crawler(client, indexLink, logger, settings);
    QCoro::Task<QStringList> crawling = crawler.getDownloadablesFromIndexData(root);
    catalogue.entries = co_await crawling;
    catalogue.downloadables = getDownloadablesInfo(catalogue.entries, logger);
    QCoro::Task<> packsArriving = packsReply->waitForFinished();
    co_await packsArriving;
    if (clientLifetime.expired()) {
        throw CancelException();
    }
    catalogue.packsFile =
        readPacksFile(IndexClient::textOf(*packsReply), catalogue.entries, catalogue.downloadables);
    catalogue.packs = getPacks(catalogue.packsFile.softwares);
    catalogue.update = checkForUpdate(catalogue.downloadables, logger);
    co_return catalogue;
}

} // namespace torvane
