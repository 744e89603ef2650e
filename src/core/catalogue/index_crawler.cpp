#include "catalogue/index_crawler.h"

#include "catalogue/html_entities.h"
#include "logging/logger.h"
#include "net/errors.h"
#include "net/index_client.h"

#include <QList>
#include <QRegularExpression>

namespace torvane {

namespace {

const QRegularExpression& subFolderPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"re(href="((?:[^"/]+/)+)")re"));
    return pattern;
}

const QRegularExpression& anyLinkPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"re(href="([^"]+)")re"));
    return pattern;
}

// "./" and "../" (as nginx writes on every page) point back up the tree: following them would
// never end, and as entries they are no files.
bool hasDotSegment(QStringView target) {
    for (const QStringView segment : target.split(u'/')) {
        if (segment == u"." || segment == u"..") {
            return true;
        }
    }
    return false;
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
    if (pathPrefix == u"softwares_setups/" || pathPrefix == u"updater_setups/") {
        co_return QStringList();
    }

    QStringList result;
    for (const QRegularExpressionMatch& match : subFolderPattern().globalMatch(indexData)) {
        const QString folder = match.captured(1);
        if (hasDotSegment(folder)) {
            continue;
        }
        const QString path = pathPrefix + folder;
        const QString url = m_indexLink + path;
        if (path.count(u'/') > m_settings.maxFolderDepth) {
            m_logger.warning(
                QStringLiteral("Not searching into ") + url +
                QStringLiteral(": deeper than %1 folder levels").arg(m_settings.maxFolderDepth));
            continue;
        }
        try {
            QCoro::Task<QString> fetching = m_client.getText(QUrl(url));
            const QString page = co_await fetching;
            QCoro::Task<QStringList> crawling = getDownloadablesFromIndexData(page, path);
            result += co_await crawling;
        } catch (const std::exception&) {
            m_logger.warning(QStringLiteral("Searching executables into %1... FAILED (Reason: %2)")
                                 .arg(url, errorText(std::current_exception())));
        }
    }

    for (const QRegularExpressionMatch& match : anyLinkPattern().globalMatch(indexData)) {
        QString target = decodeHtmlCharacterReferences(match.captured(1));
        target.replace(QStringLiteral("%20"), QStringLiteral(" "));
        if (!hasDotSegment(target)) {
            result.append(pathPrefix + target);
        }
    }

    m_logger.fine(
        QStringLiteral("Searching executables into %1%2... OK").arg(m_indexLink, pathPrefix));
    co_return result;
}

} // namespace torvane
