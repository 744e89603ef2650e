#pragma once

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
    // Whether `yieldsTo` is of the same version (otherwise it is of a greater one).
    bool sameVersion = false;
};

// Orders the setups of a folder (names in UTF-8) and keeps only the latest of each software.
//
// The version of a name is the first run of digits and dots after an underscore that holds a dot
// right after a digit, as in Setup_Foo_1.10.exe or Setup_7-Zip_23.01_x64.exe (trailing dots left
// out). Names whose texts before and after the version are the same, the extension aside, are
// one software: the one of the greatest version is installed, the first in the order below among
// equal versions, and the others yield to it. A name without a readable version is a software
// of its own.
//
// The order is that of the names, letter by letter, upper and lower case alike, then by their
// bytes (UTF-8, so by code points).
std::vector<SetupChoice> chooseSetups(std::vector<std::string> names);

} // namespace torvane::install_all
