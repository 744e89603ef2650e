#pragma once

#include <optional>
#include <string>

namespace torvane::install_all {

// What an MSI says it installs, from its Property table (UTF-8).
struct MsiPackage {
    std::string productCode;
    std::string productVersion;
    std::string upgradeCode;
};

// Reads the package at `path` through Windows Installer; absent when it cannot open it.
std::optional<MsiPackage> readMsiPackage(const std::wstring& path);

} // namespace torvane::install_all
