#pragma once

#include "install_decision.h"

namespace torvane::install_all {

// The products Windows Installer has installed on this PC, asked of it each time.
class WindowsInstallerProducts : public InstalledProducts {
public:
    std::optional<InstalledProduct> installed(const std::string& productCode) const override;
    std::vector<InstalledProduct> related(const std::string& upgradeCode) const override;
};

} // namespace torvane::install_all
