#include "setup_ranking.h"

#include "catalogue/setup_rank.h"
#include "text/control_characters.h"
#include "text/language.h"
#include "text/localized_texts.h"

namespace torvane::cli {

namespace {

using setup_rule::RankStep;
using setup_rule::YieldReason;

QString reasonText(RankStep step, YieldReason reason, Language language) {
    const QString cannotRun =
        step == RankStep::runnable ? texts::rankingCannotRun.get(language) : QString();
    switch (reason) {
    case YieldReason::noSetupPrefix:
        return texts::rankingNoSetupPrefix.get(language);
    case YieldReason::forArm:
        return texts::rankingForArm.get(language) + cannotRun;
    case YieldReason::for64Bit:
        return texts::ranking64Bit.get(language) + cannotRun;
    case YieldReason::for32Bit:
        return texts::ranking32Bit.get(language);
    case YieldReason::noArchitecture:
        return texts::rankingNoArchitecture.get(language);
    case YieldReason::preRelease:
        return texts::rankingPreRelease.get(language);
    case YieldReason::older:
        return texts::rankingOlder.get(language);
    case YieldReason::unreadableVersion:
        return texts::rankingUnreadableVersion.get(language);
    case YieldReason::otherLanguage:
        return texts::rankingOtherLanguage.get(language);
    case YieldReason::noLanguage:
        return texts::rankingNoLanguage.get(language);
    case YieldReason::perUser:
        return texts::rankingPerUser.get(language);
    case YieldReason::sameVersion:
        break;
    }
    return step == RankStep::length ? texts::rankingShorterName.get(language)
                                    : texts::rankingAfterByName.get(language);
}

QString pcText(const setup_rule::Pc& pc, Language language) {
    return texts::rankingPc.get(language).arg(architectureOptionName(pc.architecture),
                                              pc.language == setup_rule::Pc::Language::french
                                                  ? texts::rankingPcFrench.get(language)
                                                  : texts::rankingPcEnglish.get(language));
}

// Why a setup ranks below the one before it, at `step`: "c. pre-release".
QString yieldText(RankStep step, YieldReason reason, Language language) {
    static constexpr char letters[] = "abcdefghh";
    return QLatin1Char(letters[static_cast<int>(step)]) + QStringLiteral(". ") +
           reasonText(step, reason, language);
}

// What the best of a software's setups is short of, when it is the best only for want of better:
// "[pre-release: no release of it]".
QString shortcomingText(const setup_rule::SetupFacts& best, const setup_rule::Pc& pc,
                        Language language) {
    QStringList shortcomings;
    if (!setup_rule::canRun(pc, best.architecture)) {
        shortcomings << texts::rankingNoRunnableSetup.get(language).arg(reasonText(
            RankStep::runnable, setup_rule::yieldReason(RankStep::runnable, best, pc), language));
    }
    if (best.preRelease) {
        shortcomings << texts::rankingNoReleaseOfIt.get(language);
    }
    return shortcomings.isEmpty()
               ? QString()
               : QStringLiteral("  [") + shortcomings.join(QStringLiteral("; ")) + u']';
}

} // namespace

QString setupRankingText(const Catalogue& catalogue, const Software& software,
                         const setup_rule::Pc& pc) {
    const Language language = systemLanguage();
    const QString shownName = escapeControlCharacters(software.name);
    const std::vector<RankedSetup> ranked = rankSetups(catalogue.entries, software.name, pc);
    // Found, but not as the first of its versioned setups: an [unversioned] software.
    if (software.indexPath && (ranked.empty() || ranked.front().fileName != *software.indexPath)) {
        return texts::rankingUnversioned.get(language).arg(
                   shownName, escapeControlCharacters(*software.indexPath)) +
               u'\n';
    }
    if (ranked.empty()) {
        return texts::rankingNoSetup.get(language).arg(shownName, pcText(pc, language)) + u'\n';
    }
    QString text =
        texts::rankingBestFirst.get(language).arg(shownName, pcText(pc, language)) + u'\n';
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        text +=
            QStringLiteral("  %1. %2").arg(i + 1).arg(escapeControlCharacters(ranked[i].fileName));
        if (i == 0) {
            text += shortcomingText(ranked[i].facts, pc, language);
        } else {
            const RankStep step =
                setup_rule::compareSetups(ranked[i - 1].facts, ranked[i].facts, pc).step;
            text += QStringLiteral("  [") +
                    yieldText(step, setup_rule::yieldReason(step, ranked[i].facts, pc), language) +
                    QStringLiteral("]");
        }
        text += u'\n';
    }
    return text;
}

} // namespace torvane::cli
