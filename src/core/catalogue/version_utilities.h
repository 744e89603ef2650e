#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace torvane {

// The numeric order of dotted versions: 1.10 is above 1.9, 1.2 below 1.2.0, 01.2 equals 1.2.
class VersionUtilities {
public:
    // The application's own version.
    static const QString applicationVersion;

    // -1, 0 or 1 as a is below, equal to or above b. Throws FormatError when a part is empty or
    // is not a decimal integer that fits a signed 64-bit integer.
    static int comparator(const QString& a, const QString& b);

    // The parts of a version as numbers; throws FormatError as comparator() does.
    static std::vector<std::int64_t> parse(QStringView version);

    // The same order on versions already parsed.
    static int compareParsed(const std::vector<std::int64_t>& a,
                             const std::vector<std::int64_t>& b);
};

} // namespace torvane
