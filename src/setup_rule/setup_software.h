#pragma once

#include "setup_rule/setup_rank.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torvane::setup_rule {

// Which software a setup is of, by its name.
//
// A versioned setup of Foo is a file whose name starts with "Setup_Foo" or "Foo", then "_", an
// optional "v" and a version (digits, at least one of them followed by a dot), letter case aside:
// Setup_Foo_1.10.exe, setup_foo_v2.1_x64.msi, Foo_3.1.zip. The names below are case-folded
// (foldCase()).

inline constexpr std::string_view foldedSetupPrefix = "setup_";

// Whether a version starts after the "_" at `position` of `folded`; the position of its first
// digit when it does.
std::optional<std::size_t> versionAfter(std::string_view folded, std::size_t position);

// Calls `found(underscore, versionStart)` for each "_" of `folded` a version follows, in order.
template <typename Found>
void forEachVersionStart(std::string_view folded, Found found) {
    for (std::size_t at = folded.find('_'); at != std::string_view::npos;
         at = folded.find('_', at + 1)) {
        if (const std::optional<std::size_t> start = versionAfter(folded, at)) {
            found(at, *start);
        }
    }
}

// The facts of `folded` as a versioned setup of the software `folded` names, with "Setup_" or
// without it (the first when both fit); absent when it is not one. `length`: the file name's
// length in characters.
std::optional<SetupFacts> setupOfSoftware(std::string_view folded, std::string_view foldedSoftware,
                                          std::size_t length);

// A setup of the folder, as install-all groups them.
struct NamedSetup {
    // The software it is a setup of, case-folded: given (the kit's), or the text before the first
    // version of its name, "Setup_" aside; empty when neither says.
    std::string software;
    SetupFacts facts;
};

// Reads the software and the facts of the setup `fileName` (UTF-8). `software`: the software
// Torvane knows the file for, or empty; when the name is no versioned setup of it, the name alone
// says the software. A name without a version is a software of its own: its whole name.
NamedSetup readNamedSetup(std::string_view fileName, std::string_view software);

} // namespace torvane::setup_rule
