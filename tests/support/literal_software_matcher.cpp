#include "literal_software_matcher.h"

#include <QRegularExpression>

std::optional<QString> literalVersionedMatch(const torvane::Downloadables& downloadables,
                                             const QString& name) {
    const QString escaped = QRegularExpression::escape(name);
    const QString suffix = QStringLiteral(R"((?:\_(?:(?:\d)+\.)+)+)");
    const QRegularExpression bare(QLatin1Char('^') + escaped + suffix);
    const QRegularExpression prefixed(QStringLiteral("^Setup_") + escaped + suffix);

    std::optional<QString> best;
    for (const auto& entry : downloadables.entries()) {
        const QString latest = entry.info.getLastVersionName();
        if (bare.match(latest).hasMatch() || prefixed.match(latest).hasMatch()) {
            if (!best || latest.size() > best->size()) {
                best = latest;
            }
        }
    }
    return best;
}
