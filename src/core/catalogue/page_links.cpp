#include "catalogue/page_links.h"

#include "catalogue/html_entities.h"

#include <QRegularExpression>
#include <QUrl>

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

bool isDotSegment(QStringView segment) {
    if (segment.contains(u'%')) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        return decoded == u"." || decoded == u"..";
    }
    return segment == u"." || segment == u"..";
}

bool hasDotSegment(QStringView target) {
    for (const QStringView segment : target.split(u'/')) {
        if (isDotSegment(segment)) {
            return true;
        }
    }
    return false;
}

} // namespace

PageLinks extractPageLinks(QStringView page) {
    PageLinks links;
    for (const QRegularExpressionMatch& match : subFolderPattern().globalMatch(page)) {
        const QString folder = match.captured(1);
        if (!hasDotSegment(folder)) {
            links.subFolders.append(folder);
        }
    }
    for (const QRegularExpressionMatch& match : anyLinkPattern().globalMatch(page)) {
        QString target = decodeHtmlCharacterReferences(match.captured(1));
        target.replace(QStringLiteral("%20"), QStringLiteral(" "));
        if (!hasDotSegment(target)) {
            links.targets.append(target);
        }
    }
    return links;
}

} // namespace torvane
