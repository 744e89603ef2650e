// The links of a listing page: never a dot segment, even escaped, and folders as the pattern says.

#include "catalogue/html_entities.h"
#include "catalogue/link_escapes.h"
#include "catalogue/page_links.h"
#include "fuzz_input.h"

#include <QRegularExpression>
#include <QUrl>

using namespace torvane;

namespace {

// The page's links as two regular expressions find them: what the scanner must agree with.
QStringList linksByPattern(const QString& page, const QString& pattern) {
    QStringList values;
    for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(page)) {
        values.append(match.captured(1));
    }
    return values;
}

bool hasDotSegment(const QString& target) {
    for (const QString& segment : target.split(u'/')) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (decoded == u"." || decoded == u"..") {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString page = fuzzText(data, size);
    const PageLinks links = extractPageLinks(page);

    static const QRegularExpression folderPath(QStringLiteral(R"re(^(?:[^/]+/)+$)re"));
    QStringList folders;
    for (const QString& value :
         linksByPattern(page, QStringLiteral(R"re(href="((?:[^"/]+/)+)")re"))) {
        const QString folder = decodeHtmlCharacterReferences(value);
        if (folderPath.match(folder).hasMatch() && !hasDotSegment(folder)) {
            folders.append(folder);
        }
    }
    FUZZ_CHECK(links.subFolders == folders);
    QStringList targets;
    for (const QString& value : linksByPattern(page, QStringLiteral(R"re(href="([^"]+)")re"))) {
        const QString target = decodeLinkEscapes(decodeHtmlCharacterReferences(value));
        if (!hasDotSegment(target)) {
            targets.append(target);
        }
    }
    FUZZ_CHECK(links.targets == targets);

    for (const QString& folder : links.subFolders) {
        FUZZ_CHECK(folder.endsWith(u'/') && !folder.startsWith(u'/'));
        FUZZ_CHECK(!folder.contains(QStringLiteral("//")) && !folder.contains(u'"'));
        FUZZ_CHECK(!hasDotSegment(folder));
    }
    for (const QString& target : links.targets) {
        FUZZ_CHECK(!target.isEmpty() && !hasDotSegment(target));
    }
    return 0;
}
