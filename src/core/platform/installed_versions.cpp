#include "platform/installed_versions.h"

#include "catalogue/software.h"

#ifdef Q_OS_WIN
#include "install_all/install_decision.h"
#include "install_all/registry_programs.h"
#include "install_all/setup_identity.h"
#include "install_all/windows_installer_products.h"
#endif

namespace torvane {

#ifdef Q_OS_WIN

void noteInstalledVersions(const SoftwareList& softwares) {
    const install_all::UninstallEntries entries = install_all::readUninstallEntries();
    const install_all::WindowsInstallerProducts products;
    for (const auto& software : softwares) {
        const QString path = software->indexPath.value_or(QString());
        const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
        const install_all::Evidence found = install_all::findInstalled(
            install_all::identityFromName(fileName.toStdString(), software->name.toStdString()), {},
            entries, products);
        if (found.source != install_all::Evidence::Source::none) {
            software->installedVersion = QString::fromStdString(found.version);
        }
    }
}

#else

void noteInstalledVersions(const SoftwareList&) {}

#endif

} // namespace torvane
