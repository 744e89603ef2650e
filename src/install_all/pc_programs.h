#pragma once

#include "install_decision.h"
#include "windows_installer_products.h"

#include <string>

namespace torvane::install_all {

// What this PC has installed, as each setup is decided on: the programs Windows lists, read
// once and again only after an install, and Windows Installer's products.
class PcPrograms {
public:
    PcPrograms();

    const UninstallEntries& entries() const { return m_entries; }
    const InstalledProducts& products() const { return m_products; }
    // Reads the programs Windows lists again; gives those added or changed since the last reading.
    UninstallEntries readAgain();

private:
    UninstallEntries m_entries;
    WindowsInstallerProducts m_products;
};

// What the setup `fileName` of `folder` installs: what its name says (its software is
// `kitSoftware` when the kit names it) and, for an MSI, its ProductCode, UpgradeCode and
// ProductVersion read through Windows Installer.
SetupIdentity identifySetup(const std::wstring& folder, const std::string& fileName,
                            const std::string& kitSoftware);

} // namespace torvane::install_all
