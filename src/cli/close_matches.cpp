#include "close_matches.h"

#include <vector>

namespace torvane::cli {

namespace {

qsizetype editDistance(const QString& a, const QString& b) {
    std::vector<qsizetype> previous(static_cast<size_t>(b.size()) + 1);
    std::vector<qsizetype> current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j) {
        previous[j] = static_cast<qsizetype>(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

} // namespace

QStringList closeMatches(const QString& name, const QStringList& candidates) {
    const QString wanted = name.toLower();
    QStringList matches;
    for (const QString& candidate : candidates) {
        const QString lower = candidate.toLower();
        if (lower.contains(wanted) || wanted.contains(lower) || editDistance(lower, wanted) <= 2) {
            matches << candidate;
        }
    }
    return matches;
}

} // namespace torvane::cli
