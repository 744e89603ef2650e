#include "catalogue/version_utilities.h"

#include "build_settings.h"
#include "net/errors.h"

#include <QList>
#include <QStringView>

#include <limits>

namespace torvane {

// The version the build calls itself: an update is a setup of a higher one.
const QString VersionUtilities::applicationVersion = QString::fromUtf8(build::version);

namespace {

std::int64_t parsePart(QStringView part, QStringView version) {
    if (part.isEmpty()) {
        throw FormatError(QStringLiteral("Invalid version \"%1\": empty part").arg(version));
    }
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9') {
            throw FormatError(QStringLiteral("Invalid version \"%1\": \"%2\" is not a number")
                                  .arg(version, part));
        }
        const int digit = c.unicode() - u'0';
        if (value > (max - digit) / 10) {
            throw FormatError(
                QStringLiteral("Invalid version \"%1\": \"%2\" is too large").arg(version, part));
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::vector<std::int64_t> VersionUtilities::parse(QStringView version) {
    // Part by part without a list of parts: every versioned entry of the index comes here.
    size_t dots = 0;
    for (const QChar c : version) {
        dots += c == u'.';
    }
    std::vector<std::int64_t> parts;
    parts.reserve(dots + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= version.size(); ++i) {
        if (i == version.size() || version[i] == u'.') {
            parts.push_back(parsePart(version.sliced(start, i - start), version));
            start = i + 1;
        }
    }
    return parts;
}

int VersionUtilities::compareParsed(const std::vector<std::int64_t>& a,
                                    const std::vector<std::int64_t>& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

int VersionUtilities::comparator(const QString& a, const QString& b) {
    // Parts are read position by position, so a difference decides before a later bad part is read.
    const auto aParts = QStringView(a).split(u'.');
    const auto bParts = QStringView(b).split(u'.');
    const qsizetype common = std::min(aParts.size(), bParts.size());
    for (qsizetype i = 0; i < common; ++i) {
        const std::int64_t x = parsePart(aParts[i], a);
        const std::int64_t y = parsePart(bParts[i], b);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (aParts.size() == bParts.size()) {
        return 0;
    }
    return aParts.size() < bParts.size() ? -1 : 1;
}

} // namespace torvane
