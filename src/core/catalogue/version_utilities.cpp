#include "catalogue/version_utilities.h"

#include "build_settings.h"
#include "net/errors.h"
#include "setup_rule/version_order.h"

#include <QList>
#include <QStringView>

#include <string_view>

namespace torvane {

// The version the build calls itself: an update is a setup of a higher one.
const QString VersionUtilities::applicationVersion = QString::fromUtf8(build::version);

namespace {

std::u16string_view utf16(QStringView text) {
    return {text.utf16(), static_cast<size_t>(text.size())};
}

std::int64_t parsePart(QStringView part, QStringView version) {
    std::int64_t value = 0;
    switch (version_order::readPart(utf16(part), value)) {
    case version_order::PartError::none:
        return value;
    case version_order::PartError::empty:
        throw FormatError(QStringLiteral("Invalid version \"%1\": empty part").arg(version));
    case version_order::PartError::notANumber:
        throw FormatError(
            QStringLiteral("Invalid version \"%1\": \"%2\" is not a number").arg(version, part));
    case version_order::PartError::tooLarge:
        break;
    }
    throw FormatError(
        QStringLiteral("Invalid version \"%1\": \"%2\" is too large").arg(version, part));
}

} // namespace

std::vector<std::int64_t> VersionUtilities::parse(QStringView version) {
    // Part by part without a list of parts: every versioned entry of the index comes here.
    std::vector<std::int64_t> parts;
    parts.reserve(static_cast<size_t>(version.count(u'.')) + 1);
    for (const QStringView part : version.tokenize(u'.')) {
        parts.push_back(parsePart(part, version));
    }
    return parts;
}

int VersionUtilities::compareParsed(const std::vector<std::int64_t>& a,
                                    const std::vector<std::int64_t>& b) {
    return version_order::compare(a, b);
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
