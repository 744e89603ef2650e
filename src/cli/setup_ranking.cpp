#include "setup_ranking.h"

#include "catalogue/setup_rank.h"
#include "text/control_characters.h"

namespace torvane::cli {

namespace {

using setup_rule::RankStep;
using setup_rule::YieldReason;

QString reasonText(RankStep step, YieldReason reason) {
    const QString cannotRun =
        step == RankStep::runnable ? QStringLiteral(" (the PC cannot run it)") : QString();
    switch (reason) {
    case YieldReason::noSetupPrefix:
        return QStringLiteral("no Setup_ prefix");
    case YieldReason::forArm:
        return QStringLiteral("for ARM") + cannotRun;
    case YieldReason::for64Bit:
        return QStringLiteral("64-bit build") + cannotRun;
    case YieldReason::for32Bit:
        return QStringLiteral("32-bit build");
    case YieldReason::noArchitecture:
        return QStringLiteral("names no architecture");
    case YieldReason::preRelease:
        return QStringLiteral("pre-release");
    case YieldReason::older:
        return QStringLiteral("older version");
    case YieldReason::unreadableVersion:
        return QStringLiteral("version cannot be read");
    case YieldReason::otherLanguage:
        return QStringLiteral("names another language");
    case YieldReason::noLanguage:
        return QStringLiteral("names no language");
    case YieldReason::perUser:
        return QStringLiteral("per-user setup");
    case YieldReason::sameVersion:
        break;
    }
    return step == RankStep::length ? QStringLiteral("shorter name")
                                    : QStringLiteral("after it by name");
}

QString pcText(const setup_rule::Pc& pc) {
    return QStringLiteral("an %1 PC in %2")
        .arg(architectureOptionName(pc.architecture),
             pc.language == setup_rule::Pc::Language::french ? QStringLiteral("French")
                                                             : QStringLiteral("English"));
}

// Why a setup ranks below the one before it, at `step`: "c. pre-release".
QString yieldText(RankStep step, YieldReason reason) {
    static constexpr char letters[] = "abcdefghh";
    return QLatin1Char(letters[static_cast<int>(step)]) + QStringLiteral(". ") +
           reasonText(step, reason);
}

// What the best of a software's setups is short of, when it is the best only for want of better:
// "[pre-release: no release of it]".
QString shortcomingText(const setup_rule::SetupFacts& best, const setup_rule::Pc& pc) {
    QStringList shortcomings;
    if (!setup_rule::canRun(pc, best.architecture)) {
        shortcomings << reasonText(RankStep::runnable,
                                   setup_rule::yieldReason(RankStep::runnable, best, pc)) +
                            QStringLiteral(": no setup of it the PC can run");
    }
    if (best.preRelease) {
        shortcomings << QStringLiteral("pre-release: no release of it");
    }
    return shortcomings.isEmpty()
               ? QString()
               : QStringLiteral("  [") + shortcomings.join(QStringLiteral("; ")) + u']';
}

} // namespace

QString setupRankingText(const Catalogue& catalogue, const Software& software,
                         const setup_rule::Pc& pc) {
    const QString shownName = escapeControlCharacters(software.name);
    const std::vector<RankedSetup> ranked = rankSetups(catalogue.entries, software.name, pc);
    // Found, but not as the first of its versioned setups: an [unversioned] software.
    if (software.indexPath && (ranked.empty() || ranked.front().fileName != *software.indexPath)) {
        return QStringLiteral("'%1' is the file of exactly that path ([unversioned]): %2\n")
            .arg(shownName, escapeControlCharacters(*software.indexPath));
    }
    if (ranked.empty()) {
        return QStringLiteral("No setup of '%1' on the index for %2.\n").arg(shownName, pcText(pc));
    }
    QString text =
        QStringLiteral("Setups of '%1' for %2, best first:\n").arg(shownName, pcText(pc));
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        text +=
            QStringLiteral("  %1. %2").arg(i + 1).arg(escapeControlCharacters(ranked[i].fileName));
        if (i == 0) {
            text += shortcomingText(ranked[i].facts, pc);
        } else {
            const RankStep step =
                setup_rule::compareSetups(ranked[i - 1].facts, ranked[i].facts, pc).step;
            text += QStringLiteral("  [") +
                    yieldText(step, setup_rule::yieldReason(step, ranked[i].facts, pc)) +
                    QStringLiteral("]");
        }
        text += u'\n';
    }
    return text;
}

} // namespace torvane::cli
