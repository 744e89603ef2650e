#pragma once

#include "installer_kind.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvane::install_all {

// The kit file (install_all.kit, beside install_all.bat): how each setup of the folder is
// installed, written by Torvane with the script so that the folder installs the same way on a PC
// without Torvane. UTF-8 text, one setup a line: its file name, the software it is a setup of
// (the packs file's name; empty when Torvane does not know it), what the administrator says it is
// installed as (installed_as.h; empty by default), its kind, where its switches come from and its
// switches, separated by tabs (no file name or software name holds one); lines
// starting with "#" are comments. The switches are the rest of the line; empty, the setup is
// started as it is, for a person. A line that is not UTF-8 is read as Windows-1252, as an older
// editor writes it.
inline constexpr std::string_view kitFileName = "install_all.kit";

enum class SwitchesFrom {
    recognised,
    // Resources/switches.csv on the index.
    administrator,
    // Written into the kit by a person: kept when the kit is written again.
    edited,
};

std::string_view fromKey(SwitchesFrom from);

struct KitEntry {
    std::string setup;
    // Empty: install-all reads the software from the file name.
    std::string software;
    InstallerKind kind = InstallerKind::unknown;
    SwitchesFrom from = SwitchesFrom::recognised;
    std::string switches;
    // The administrator's Installed as (readInstalledAs()); empty: found by its setup and name.
    std::string installedAs{};

    bool operator==(const KitEntry&) const = default;
};

struct Kit {
    std::vector<KitEntry> entries;
    // "line N: why", for each line that was left out.
    std::vector<std::string> problems;
    // The numbers of the lines that were not UTF-8, read as Windows-1252.
    std::vector<std::size_t> windows1252Lines;

    // The entry of a setup (its file name as written, letter case aside as Windows reads names);
    // null when the kit does not list it.
    const KitEntry* find(std::string_view setup) const;
};

std::string formatKit(const std::vector<KitEntry>& entries);
Kit parseKit(std::string_view text);

} // namespace torvane::install_all
