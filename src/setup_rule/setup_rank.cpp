/*
 * Turns a case-folded setup name into facts and ranks two setups by them. readSetupFacts() splits
 * the name into its version and the words after it; compareSetups() goes through the steps of the
 * rule and stops at the first difference; ranksAbove() lets the names settle a tie. The step that
 * compareSetups() returns goes to yieldReason() with the facts of the setup that lost. Orders
 * share one sign throughout: negative puts the first argument above.
 */
#include "setup_rule/setup_rank.h"

#include "setup_rule/name_order.h"
#include "setup_rule/version_order.h"

namespace torvane::setup_rule {

namespace {

bool isVersionCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `rest`, right after a version, starts with a, b or rc and digits, as in 128.0b3,
// 1.0a1 or 3.13.0rc2.
bool startsWithPreReleaseNumber(std::string_view rest) {
    for (const std::string_view tag :
         {std::string_view("rc"), std::string_view("a"), std::string_view("b")}) {
        // The size is tested before the digit is read, since the tag may end the text.
        // "b3_x64.exe" matches; "beta" does not, as 'e' is no digit, and is left to
        // namesPreRelease().
        if (rest.substr(0, tag.size()) == tag && rest.size() > tag.size() &&
            isDigit(rest[tag.size()])) {
            return true;
        }
    }
    return false;
}

// 0 for the architecture the PC prefers most; higher for the ones it prefers less.
int preference(const Pc& pc, Architecture architecture) {
    if (architecture == pc.architecture) {
        return 0;
    }
    if (architecture == Architecture::unnamed) {
        return 1;
    }
    // Then what it emulates: x64 on ARM64, x86 on x64; a 32-bit PC runs neither, x64 first.
    const Architecture next =
        pc.architecture == Architecture::x64 ? Architecture::x86 : Architecture::x64;
    // An ARM64 PC thus gives ARM 0, none named 1, x64 2 and x86 3; a 32-bit PC gives x86 0, none
    // named 1, x64 2 and ARM 3.
    return architecture == next ? 2 : 3;
}

// 0 naming the PC's language, 1 naming none, 2 naming only others.
int languageRank(const Pc& pc, const NamedLanguages& languages) {
    // A name with both languages, as in "fr-en", counts as the PC's own and gets 0 for either
    // language.
    const bool own = pc.language == Pc::Language::french ? languages.french : languages.english;
    if (own) {
        return 0;
    }
    return languages.french || languages.english ? 2 : 1;
}

// Negative when `a` is preferred; `true` values first.
int firstTrue(bool a, bool b) {
    return a == b ? 0 : (a ? -1 : 1);
}

int lowerFirst(int a, int b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

} // namespace

bool canRun(const Pc& pc, Architecture architecture) {
    switch (pc.architecture) {
    case Architecture::arm:
        return true;
    case Architecture::x86:
        return architecture == Architecture::x86 || architecture == Architecture::unnamed;
    default:
        return architecture != Architecture::arm;
    }
}

SetupFacts readSetupFacts(std::string_view folded, std::size_t versionStart, bool prefixed,
                          std::size_t length) {
    // The facts hold no view into `folded`, so they may outlive it.
    SetupFacts facts;
    facts.prefixed = prefixed;
    facts.length = length;
    std::size_t end = versionStart;
    while (end < folded.size() && isVersionCharacter(folded[end])) {
        ++end;
    }
    const std::string_view rest = folded.substr(end);
    std::size_t versionEnd = end;
    // "foo_1.2.exe" gives the run "1.2.", whose last dot belongs to the extension. parse() would
    // find an empty part after that dot and refuse the whole version; without it, it reads 1 and
    // 2.
    while (versionEnd > versionStart && folded[versionEnd - 1] == '.') {
        --versionEnd;
    }
    facts.version = version_order::parse(folded.substr(versionStart, versionEnd - versionStart));
    // The short tags count only when attached to the version: "1.0b3" is a pre-release, but in
    // "1.0.b3" a dot was dropped and "b3" says nothing. Whole words such as "beta" count anywhere
    // in the rest.
    facts.preRelease =
        (versionEnd == end && startsWithPreReleaseNumber(rest)) || namesPreRelease(rest);
    facts.architecture = architectureNamedIn(rest);
    facts.languages = languagesNamedIn(rest);
    facts.perUser = namesPerUser(rest);
    return facts;
}

Ranking compareSetups(const SetupFacts& a, const SetupFacts& b, const Pc& pc) {
    if (const int order = firstTrue(a.prefixed, b.prefixed)) {
        return {order, RankStep::prefix};
    }
    if (const int order = firstTrue(canRun(pc, a.architecture), canRun(pc, b.architecture))) {
        return {order, RankStep::runnable};
    }
    // Negated because firstTrue() puts true first, and a release is the setup whose flag is false.
    if (const int order = firstTrue(!a.preRelease, !b.preRelease)) {
        return {order, RankStep::release};
    }
    if (const int order = firstTrue(a.version.has_value(), b.version.has_value())) {
        return {order, RankStep::version};
    }
    // The step before returned unless both versions are present or both absent, so testing `a` is
    // enough to read both.
    if (a.version) {
        if (const int order = version_order::compare(*a.version, *b.version)) {
            // compare() gives 1 for 1.10 against 1.9; negated, the greater version comes first.
            // 1.0.0 likewise ranks above 1.0, which has fewer parts.
            return {-order, RankStep::version};
        }
    }
    if (const int order =
            lowerFirst(preference(pc, a.architecture), preference(pc, b.architecture))) {
        return {order, RankStep::architecture};
    }
    if (const int order =
            lowerFirst(languageRank(pc, a.languages), languageRank(pc, b.languages))) {
        return {order, RankStep::language};
    }
    if (const int order = firstTrue(!a.perUser, !b.perUser)) {
        return {order, RankStep::allUsers};
    }
    if (a.length != b.length) {
        return {a.length > b.length ? -1 : 1, RankStep::length};
    }
    return {0, RankStep::order};
}

bool ranksAbove(const SetupFacts& a, std::string_view aName, const SetupFacts& b,
                std::string_view bName, const Pc& pc) {
    const int order = compareSetups(a, b, pc).order;
    // Two identical names with equal facts give false both ways, as a sort requires of its
    // comparison.
    return order < 0 || (order == 0 && comesBefore(aName, bName));
}

YieldReason yieldReason(RankStep step, const SetupFacts& loser, const Pc& pc) {
    const auto architectureReason = [&loser] {
        switch (loser.architecture) {
        case Architecture::arm:
            return YieldReason::forArm;
        case Architecture::x64:
            return YieldReason::for64Bit;
        case Architecture::x86:
            return YieldReason::for32Bit;
        default:
            return YieldReason::noArchitecture;
        }
    };
    switch (step) {
    case RankStep::prefix:
        return YieldReason::noSetupPrefix;
    case RankStep::runnable:
    // A setup that names no architecture passes canRun() on any PC, so it can lose at this step
    // but not at the runnable one.
    case RankStep::architecture:
        return architectureReason();
    case RankStep::release:
        return YieldReason::preRelease;
    case RankStep::version:
        return loser.version ? YieldReason::older : YieldReason::unreadableVersion;
    case RankStep::language:
        // The loser's rank is 1 or 2 here, since a setup of rank 0 cannot lose this step.
        return languageRank(pc, loser.languages) == 2 ? YieldReason::otherLanguage
                                                      : YieldReason::noLanguage;
    case RankStep::allUsers:
        return YieldReason::perUser;
    default:
        // Left for the length and order steps, reached when the versions did not tell the setups
        // apart.
        return YieldReason::sameVersion;
    }
}

} // namespace torvane::setup_rule
