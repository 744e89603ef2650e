#pragma once

#include "setup_rule/setup_words.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace torvane::setup_rule {

// The PC the setups are for: its processor (x64, x86 or arm for ARM64) and the language of its
// interface.
struct Pc {
    enum class Language { french, english };

    Architecture architecture = Architecture::x64;
    Language language = Language::english;
};

// Whether `pc` runs setups built for `architecture`: an ARM64 PC runs all of them (Windows
// emulates x86 and x64), an x64 PC all but ARM ones, a 32-bit PC only x86 ones and those that
// name none.
bool canRun(const Pc& pc, Architecture architecture);

// What a setup's file name says about it, as its software's setups are ranked.
struct SetupFacts {
    bool prefixed = false;
    // Absent when the version cannot be read.
    std::optional<std::vector<std::int64_t>> version;
    bool preRelease = false;
    Architecture architecture = Architecture::unnamed;
    NamedLanguages languages;
    bool perUser = false;
    // In characters.
    std::size_t length = 0;
};

// Reads the facts of a setup from its case-folded file name, whose version starts at
// `versionStart` (right after "setup_" + name + "_" or name + "_", and the "v" that may follow):
// the longest run of digits and dots there, trailing dots dropped, is the version; the rest of the
// name after it says the rest. `length`: the file name's length in characters.
SetupFacts readSetupFacts(std::string_view folded, std::size_t versionStart, bool prefixed,
                          std::size_t length);

// The steps of the rule, in order: the first that tells two setups apart ranks them.
enum class RankStep {
    // a. a "Setup_" name first;
    prefix,
    // b. one the PC can run;
    runnable,
    // c. a release before a pre-release;
    release,
    // d. the greater version (one that cannot be read below all);
    version,
    // e. the architecture the PC prefers: its own, none named, then what it emulates;
    architecture,
    // f. the PC's language, then none named, then another language;
    language,
    // g. one that does not say it is per-user;
    allUsers,
    // h. the longer name;
    length,
    // then the name that comes first (comesBefore()).
    order,
};

struct Ranking {
    // Negative when the first setup ranks above the second, positive when below, 0 when only their
    // names' order (ranksAbove()) tells them apart.
    int order = 0;
    RankStep step = RankStep::order;
};

Ranking compareSetups(const SetupFacts& a, const SetupFacts& b, const Pc& pc);

// Whether the setup `aName` (UTF-8), whose facts are `a`, ranks above `bName`: by
// compareSetups(), then by the names' order.
bool ranksAbove(const SetupFacts& a, std::string_view aName, const SetupFacts& b,
                std::string_view bName, const Pc& pc);

// Why a setup ranks below one listed before it (or above it), in the words people read.
enum class YieldReason {
    noSetupPrefix,
    forArm,
    for64Bit,
    for32Bit,
    noArchitecture,
    preRelease,
    older,
    unreadableVersion,
    otherLanguage,
    noLanguage,
    perUser,
    sameVersion,
};

// Why `loser` ranks below `winner`, which `compareSetups` ranked above it at `step`.
YieldReason yieldReason(RankStep step, const SetupFacts& loser, const Pc& pc);

} // namespace torvane::setup_rule
