#pragma once

#include <string>
#include <string_view>

namespace torvane::install_all {

// How the administrator says a software is found on a PC: the third column of
// Resources/switches.csv, carried in the kit.
struct InstalledAs {
    enum class Kind {
        // Empty: by its setup, and the programs Windows lists by name.
        detect,
        // "{GUID}": a Windows Installer ProductCode or UpgradeCode.
        windowsInstallerCode,
        // Anything else: the beginning of the DisplayName of the program it installs.
        displayNameStart,
        // "-": never looked for, always installed.
        alwaysInstall,
    };
    Kind kind = Kind::detect;
    // The code or the name's beginning, trimmed.
    std::string value;

    bool operator==(const InstalledAs&) const = default;
};

InstalledAs readInstalledAs(std::string_view cell);

// Whether `text` is a GUID in braces, as Windows Installer writes its codes.
bool isBracedGuid(std::string_view text);

} // namespace torvane::install_all
