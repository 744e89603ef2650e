// The links of a listing page: never a dot segment, even escaped, and folders as the pattern says.

#include "catalogue/page_links.h"
#include "fuzz_input.h"

#include <QUrl>

using namespace torvane;

namespace {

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
    const PageLinks links = extractPageLinks(fuzzText(data, size));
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
