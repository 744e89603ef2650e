#include "catalogue/page_links.h"

#include "catalogue/html_entities.h"
#include "catalogue/link_escapes.h"

#include <QUrl>

namespace torvane {

namespace {

constexpr QStringView hrefOpening = u"href=\"";

bool isDotSegment(QStringView segment) {
    if (segment.contains(u'%')) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        return decoded == u"." || decoded == u"..";
    }
    return segment == u"." || segment == u"..";
}

// One pass over the link: a segment can be a dot segment only when it is one or two characters
// long or holds an escape, and only those are looked at.
bool hasDotSegment(QStringView target) {
    qsizetype start = 0;
    bool escaped = false;
    for (qsizetype i = 0; i <= target.size(); ++i) {
        if (i < target.size() && target[i] != u'/') {
            escaped = escaped || target[i] == u'%';
            continue;
        }
        const qsizetype length = i - start;
        if ((escaped || length == 1 || length == 2) && isDotSegment(target.sliced(start, length))) {
            return true;
        }
        start = i + 1;
        escaped = false;
    }
    return false;
}

// One or more segments, each non-empty and ending with "/": a link into sub-folders.
bool isSubFolderPath(QStringView value) {
    return !value.isEmpty() && value.endsWith(u'/') && !value.startsWith(u'/') &&
           !value.contains(QStringView(u"//"));
}

// Where each `href="` of the page begins, in order: found once for both scans.
QList<qsizetype> hrefOpenings(QStringView page) {
    QList<qsizetype> openings;
    for (qsizetype at = page.indexOf(hrefOpening); at >= 0;
         at = page.indexOf(hrefOpening, at + hrefOpening.size())) {
        openings.append(at);
    }
    return openings;
}

// Calls `take(value)` for every `href="VALUE"` of the page in order, VALUE holding no quote. When
// `take` refuses a value, the search goes on from the character after the one where that
// attribute began, as a regular expression's global match does after a failed attempt; when it
// accepts one, from after its closing quote.
template <typename Take>
void forEachHref(QStringView page, const QList<qsizetype>& openings, Take take) {
    qsizetype from = 0;
    for (const qsizetype opening : openings) {
        if (opening < from) {
            continue;
        }
        const qsizetype start = opening + hrefOpening.size();
        const qsizetype closing = page.indexOf(u'"', start);
        if (closing < 0) {
            return;
        }
        from = take(page.sliced(start, closing - start)) ? closing + 1 : opening + 1;
    }
}

} // namespace

// Two scans of the page, one per kind of link; the scans differ only in which values they take,
// so a value refused as a folder may still hide a folder link after its start.
PageLinks extractPageLinks(QStringView page) {
    PageLinks links;
    const QList<qsizetype> openings = hrefOpenings(page);
    forEachHref(page, openings, [&](QStringView value) {
        if (!isSubFolderPath(value)) {
            return false;
        }
        // A reference could hide a parent ("&#46;&#46;/") or an absolute path ("&#47;x/").
        QString folder = decodeHtmlCharacterReferences(value.toString());
        if (isSubFolderPath(folder) && !hasDotSegment(folder)) {
            links.subFolders.append(std::move(folder));
        }
        return true;
    });
    forEachHref(page, openings, [&](QStringView value) {
        if (value.isEmpty()) {
            return false;
        }
        QString target = decodeLinkEscapes(decodeHtmlCharacterReferences(value.toString()));
        if (!hasDotSegment(target)) {
            links.targets.append(std::move(target));
        }
        return true;
    });
    return links;
}

} // namespace torvane
