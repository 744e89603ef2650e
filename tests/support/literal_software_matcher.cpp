#include "literal_software_matcher.h"

#include "catalogue/downloadables.h"
#include "catalogue/setup_rank.h"

#include <QRegularExpression>

using namespace torvane;

std::optional<QString> literalVersionedMatch(const QStringList& entries, const QString& name,
                                             const setup_rule::Pc& pc) {
    const QString escaped = QRegularExpression::escape(name);
    const QString suffix = QStringLiteral(R"(_[vV]?(?:\d+\.)+)");
    const QRegularExpression bare(QLatin1Char('^') + escaped + suffix,
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression prefixed(QStringLiteral("^Setup_") + escaped + suffix,
                                      QRegularExpression::CaseInsensitiveOption);

    const IndexEntryNames names(entries);
    std::optional<QString> best;
    std::optional<setup_rule::SetupFacts> bestFacts;
    for (const QString& entry : entries) {
        if (!joinsAFamily(entry) || names.isAboutAnother(entry) ||
            (!prefixed.match(entry).hasMatch() && !bare.match(entry).hasMatch())) {
            continue;
        }
        const std::optional<setup_rule::SetupFacts> facts = setupFactsOf(entry, name);
        if (!facts) {
            // The patterns found a setup the rule does not: no answer can be right.
            return QStringLiteral("(%1 matches no rule)").arg(entry);
        }
        if (!bestFacts || setup_rule::ranksAbove(*facts, entry.toStdString(), *bestFacts,
                                                 best->toStdString(), pc)) {
            best = entry;
            bestFacts = facts;
        }
    }
    return best;
}
