#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvane::install_all {

// Where Windows keeps a program's Uninstall entry (the key Uninstall of
// Software\Microsoft\Windows\CurrentVersion).
enum class RegistryView {
    // HKEY_LOCAL_MACHINE, 64-bit view: programs installed for all users.
    machine64,
    // HKEY_LOCAL_MACHINE, 32-bit view (WOW6432Node): 32-bit setups' programs for all users.
    machine32,
    // HKEY_CURRENT_USER: programs installed for the account this program runs as.
    user,
};

// "HKLM 64-bit", "HKLM 32-bit", "HKCU".
std::string_view viewName(RegistryView view);

// One program Windows lists as installed (Settings' installed apps), read from its Uninstall key.
// Texts in UTF-8.
struct UninstallEntry {
    RegistryView view = RegistryView::machine64;
    // The key's name: the ProductCode of a Windows Installer product.
    std::string key;
    std::string displayName;
    // DisplayVersion, else VersionMajor.VersionMinor; empty when the entry gives neither.
    std::string displayVersion;
    // Installed by Windows Installer (the entry's WindowsInstaller value is 1).
    bool windowsInstaller = false;

    bool operator==(const UninstallEntry&) const = default;
};

using UninstallEntries = std::vector<UninstallEntry>;

// The entries of `after` that `before` does not hold as they are: added, or changed in name or
// version. In the order of `after`.
UninstallEntries changedEntries(const UninstallEntries& before, const UninstallEntries& after);

} // namespace torvane::install_all
