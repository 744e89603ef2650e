#pragma once

#include "kit_file.h"
#include "setup_rule/setup_rank.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::install_all {

enum class FolderFile {
    // A .exe or .msi file.
    setup,
    // Torvane's programs (torvane.exe, torvane-cli.exe) and uninstallers (unins*.exe): never
    // started, should this be Torvane's own folder.
    ownProgram,
    // install_all.exe itself, and every other file.
    other,
};

// What a file of the folder is, by its name (UTF-8), letter case aside.
FolderFile classifyFolderFile(std::string_view name);

// One setup of the folder, in the order of the run.
struct SetupChoice {
    std::string name;
    // The setup of the same software installed instead, when this one is not.
    std::optional<std::string> yieldsTo;
    // Why it yields to `yieldsTo`.
    setup_rule::YieldReason reason = setup_rule::YieldReason::sameVersion;
};

// Orders the setups of a folder (names in UTF-8) and keeps, for each software, only the setup the
// catalogue's rule ranks first for `pc` (setup_rule::compareSetups(), the first in the order
// below among equals); the others yield to it.
//
// The software of a setup is the one `kit` gives it; for a setup the kit does not list, the text
// before the first version of its name ("_", an optional "v", digits and a dot), "Setup_" and
// letter case aside: Setup_Foo_1.10.exe, setup_foo_v2.0_x64.exe and Foo_1.9.msi are all of foo.
// A name without a version is a software of its own.
//
// The order is that of the kit's lines for the setups of the software it names (Torvane writes them
// in the packs file's order, so that a runtime an administrator lists first installs first), then
// that of the names, letter by letter, upper and lower case alike, then by their bytes (UTF-8, so
// by code points).
std::vector<SetupChoice> chooseSetups(std::vector<std::string> names, const Kit& kit,
                                      const setup_rule::Pc& pc);

} // namespace torvane::install_all
