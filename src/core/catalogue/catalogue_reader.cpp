#include "catalogue/catalogue_reader.h"

#include "catalogue/index_checksums.h"
#include "download/cancel_exception.h"
#include "logging/logger.h"
#include "net/index_client.h"
#include "platform/installed_versions.h"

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

namespace {

// The index link a root page answered at `finalUrl` stands for: the folder of that address, as the
// page's own relative links are read.
QString indexLinkAt(const QString& indexLink, const QUrl& finalUrl) {
    const QUrl folder = finalUrl.resolved(QUrl(QStringLiteral(".")));
    return folder == QUrl(indexLink) ? indexLink : folder.toString(QUrl::FullyEncoded);
}

} // namespace

QCoro::Task<Catalogue> readCatalogue(IndexClient& client, QString indexLink, const Logger& logger,
                                     CrawlSettings settings, QString indexPublicKey,
                                     setup_rule::Pc pc, PageReadObserver onPageRead) {
    // The client and the logger belong to the reader's owner, who may go while the reader waits:
    // after every wait, the reader goes on only while the client (and so its owner) is there.
    const std::weak_ptr<const void> clientLifetime = client.lifetime();
    const auto throwIfOwnerGone = [&clientLifetime] {
        if (clientLifetime.expired()) {
            throw CancelException();
        }
    };
    const LaterDeleted<HttpReply> rootReply = client.send(QUrl(indexLink));
    QCoro::Task<> rootArriving = rootReply->waitForFinished();
    co_await rootArriving;
    throwIfOwnerGone();
    Catalogue catalogue;
    const QString root = IndexClient::textOf(*rootReply);
    catalogue.indexLink = indexLinkAt(indexLink, rootReply->url());
    if (catalogue.indexLink != indexLink) {
        logger.info(QStringLiteral("indexLink redirected to ") + catalogue.indexLink);
    }
    // The packs file and the checksums are on their way while the index is crawled; they are read
    // after the crawl.
    const LaterDeleted<HttpReply> packsReply =
        client.send(QUrl(catalogue.indexLink + QStringLiteral("Resources/packs.csv")));
    const LaterDeleted<HttpReply> checksumsReply =
        client.send(QUrl(catalogue.indexLink + checksumsPath));
    const LaterDeleted<HttpReply> signatureReply =
        indexPublicKey.isEmpty() ? nullptr
                                 : client.send(QUrl(catalogue.indexLink + checksumsSignaturePath));
    logger.fine(QStringLiteral("Parsing..."));
    IndexCrawler crawler(client, catalogue.indexLink, logger, settings);
    crawler.setPageReadObserver(std::move(onPageRead));
    QCoro::Task<QStringList> crawling = crawler.getDownloadablesFromIndexData(root);
    catalogue.entries = co_await crawling;
    throwIfOwnerGone();
    catalogue.downloadables = getDownloadablesInfo(catalogue.entries, logger);
    QCoro::Task<> packsArriving = packsReply->waitForFinished();
    co_await packsArriving;
    throwIfOwnerGone();
    catalogue.packsFile = readPacksFile(IndexClient::fileTextOf(*packsReply), catalogue.entries,
                                        catalogue.downloadables, pc);
    QCoro::Task<> checksumsArriving = checksumsReply->waitForFinished();
    co_await checksumsArriving;
    throwIfOwnerGone();
    if (signatureReply) {
        QCoro::Task<> signatureArriving = signatureReply->waitForFinished();
        co_await signatureArriving;
        throwIfOwnerGone();
    }
    applyChecksums(catalogue.packsFile.softwares,
                   indexChecksumsOf(*checksumsReply, signatureReply.get(), indexPublicKey, logger,
                                    catalogue.warnings),
                   !indexPublicKey.isEmpty(), catalogue.entries, logger, catalogue.warnings);
    noteInstalledVersions(catalogue.packsFile.softwares);
    catalogue.packs = getPacks(catalogue.packsFile.softwares);
    catalogue.update = checkForUpdate(catalogue.downloadables, logger);
    co_return catalogue;
}

} // namespace torvane
