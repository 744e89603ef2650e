#include "literal_software_matcher.h"

#include "catalogue/downloadables.h"
#include "catalogue/setup_rank.h"

#include <QRegularExpression>

using namespace torvane;

std::optional<QString> literalVersionedMatch(const QStringList& entries, const QString& name) {
    const QString escaped = QRegularExpression::escape(name);
    const QString suffix = QStringLiteral(R"((?:\_(?:(?:\d)+\.)+)+)");
    const QRegularExpression bare(QLatin1Char('^') + escaped + suffix);
    const QRegularExpression prefixed(QStringLiteral("^Setup_") + escaped + suffix);

    std::optional<QString> best;
    std::optional<SetupRank> bestRank;
    for (const QString& entry : entries) {
        if (!joinsAFamily(entry)) {
            continue;
        }
        std::optional<SetupRank> rank;
        if (prefixed.match(entry).hasMatch()) {
            rank.emplace(entry, QStringLiteral("Setup_").size() + name.size() + 1, true);
        } else if (bare.match(entry).hasMatch()) {
            rank.emplace(entry, name.size() + 1, false);
        }
        if (rank && (!bestRank || rank->isAbove(*bestRank))) {
            best = entry;
            bestRank = rank;
        }
    }
    return best;
}
