#include "pc_programs.h"

#include "msi_package.h"
#include "registry_programs.h"
#include "setup_identity.h"
#include "setup_rule/case_folding.h"
#include "wide_text.h"

namespace torvane::install_all {

PcPrograms::PcPrograms()
    : m_entries(readUninstallEntries()) {}

UninstallEntries PcPrograms::readAgain() {
    UninstallEntries now = readUninstallEntries();
    UninstallEntries changed = changedEntries(m_entries, now);
    m_entries = std::move(now);
    return changed;
}

SetupIdentity identifySetup(const std::wstring& folder, const std::string& fileName,
                            const std::string& kitSoftware) {
    SetupIdentity identity = identityFromName(fileName, kitSoftware);
    const std::string extension =
        fileName.size() > 4 ? setup_rule::foldCase(fileName.substr(fileName.size() - 4)) : "";
    if (extension == ".msi") {
        if (const std::optional<MsiPackage> package = readMsiPackage(folder + toWide(fileName))) {
            identity.productCode = package->productCode;
            identity.upgradeCode = package->upgradeCode;
            if (!package->productVersion.empty()) {
                identity.version = package->productVersion;
            }
        }
    }
    return identity;
}

} // namespace torvane::install_all
