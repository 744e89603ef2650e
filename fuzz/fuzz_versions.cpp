// Versions and families: the order of versions is a total order where it is defined, and any
// list of entries groups into families.

#include "catalogue/downloadables.h"
#include "catalogue/version_utilities.h"
#include "fuzz_input.h"
#include "logging/logger.h"
#include "net/errors.h"

#include <QRegularExpression>

#include <algorithm>

using namespace torvane;

namespace {

int compare(const QString& a, const QString& b, bool& defined) {
    try {
        return VersionUtilities::comparator(a, b);
    } catch (const FormatError&) {
        defined = false;
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Logger logger(QStringLiteral("Torvane"));
    const QStringList lines = fuzzText(data, size).split(u'\n');

    // The first three lines as versions.
    if (lines.size() >= 3) {
        bool defined = true;
        const int ab = compare(lines[0], lines[1], defined);
        const int ba = compare(lines[1], lines[0], defined);
        const int bc = compare(lines[1], lines[2], defined);
        const int ac = compare(lines[0], lines[2], defined);
        const int aa = compare(lines[0], lines[0], defined);
        if (defined) {
            FUZZ_CHECK(ab == -ba && aa == 0);
            if (ab <= 0 && bc <= 0) {
                FUZZ_CHECK(ac <= 0);
            }
        }
    }

    // The family pattern read by hand agrees with the regular expression it stands for.
    static const QRegularExpression familyPattern(
        QStringLiteral(R"(([^\n\r\x{2028}\x{2029}]+?)([0-9.]*)(\.[^.]+)\z)"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = familyPattern.match(line);
        const std::optional<FamilyParts> parts = matchFamilyPattern(line);
        FUZZ_CHECK(match.hasMatch() == parts.has_value());
        if (parts) {
            FUZZ_CHECK(match.capturedView(1) == parts->name &&
                       match.capturedView(2) == parts->version &&
                       match.capturedView(3) == parts->extension);
        }
    }

    // Every line as a crawl entry: each family's latest file ends one of the entries (the
    // family pattern does not cross a line break, so a name holding one is matched after it; a
    // file without version is a family of its own, with no versions).
    const Downloadables downloadables = getDownloadablesInfo(lines, logger);
    for (const Downloadables::Entry& entry : downloadables.entries()) {
        const QString latest = entry.info.getLastVersionName();
        FUZZ_CHECK(std::any_of(lines.begin(), lines.end(),
                               [&](const QString& line) { return line.endsWith(latest); }));
    }
    return 0;
}
