#pragma once

#include "installed_as.h"
#include "setup_rule/setup_words.h"
#include "uninstall_entry.h"

#include <optional>
#include <string>
#include <vector>

namespace torvane::install_all {

// A Windows Installer product installed on this PC.
struct InstalledProduct {
    std::string productCode;
    std::string name;
    // Its ProductVersion; empty when Windows Installer gives none.
    std::string version;
};

// What Windows Installer knows of the products installed on this PC.
class InstalledProducts {
public:
    virtual ~InstalledProducts() = default;
    // The product of `productCode` ("{GUID}"), when it is installed.
    virtual std::optional<InstalledProduct> installed(const std::string& productCode) const = 0;
    // The products installed that share `upgradeCode`.
    virtual std::vector<InstalledProduct> related(const std::string& upgradeCode) const = 0;
};

// What a setup installs, as far as it is known before it runs.
struct SetupIdentity {
    // The software it is of: the kit's name, else the one its file name gives.
    std::string software;
    // Its version: an MSI's ProductVersion, else the one its file name gives; empty when unknown.
    std::string version;
    // The architecture its file name gives.
    setup_rule::Architecture architecture = setup_rule::Architecture::unnamed;
    // An MSI's codes, read through Windows Installer; empty for other setups.
    std::string productCode;
    std::string upgradeCode;
};

// What the PC has that a decision rests on.
struct Evidence {
    enum class Source { none, windowsInstaller, uninstallEntry };
    Source source = Source::none;
    // The product's name or the entry's DisplayName.
    std::string name;
    // The ProductCode, or the entry's key.
    std::string code;
    std::string version;
    // Where the entry is.
    RegistryView view = RegistryView::machine64;
    bool windowsInstaller = false;
};

// "7-Zip 24.08 (x64) 24.08, HKLM 64-bit" or "Windows Installer {GUID} Foo 1.0".
std::string describe(const Evidence& evidence);
std::string describe(const UninstallEntry& entry);

enum class Verdict {
    install,
    // Installed at an older version: installed over it.
    upgrade,
    // Installed at the setup's version: skipped.
    alreadyInstalled,
    // Installed at a newer version: skipped, never downgraded.
    newerInstalled,
};

// Why a setup is installed with no version to upgrade from.
enum class InstallReason {
    // The administrator's "-".
    alwaysAsked,
    // Nothing of it is on the PC.
    notFound,
    // The program found gives no version.
    foundWithoutVersion,
    // The setup's own version is unknown.
    setupWithoutVersion,
};

struct Decision {
    Verdict verdict = Verdict::install;
    InstallReason reason = InstallReason::notFound;
    // What the PC has of it (source none when nothing).
    Evidence found;
};

// What the PC has of `setup`, as decide() looks for it: the product or entry of the highest
// version; source none when nothing is found, or the administrator says "-".
Evidence findInstalled(const SetupIdentity& setup, const InstalledAs& word,
                       const UninstallEntries& entries, const InstalledProducts& products);

// Decides what becomes of `setup` on a PC with `entries` and `products`, the administrator's
// word first:
// - "-": installed;
// - a {GUID}: the Windows Installer product of that ProductCode, else the products of that
//   UpgradeCode;
// - a DisplayName's beginning: the entries whose DisplayName starts with it, letter case aside;
// - by default, for an MSI, its ProductCode installed (already installed, whatever its version),
//   else the products of its UpgradeCode; when Windows Installer knows none of them, and for other
//   setups, the entries whose name is the software's (isProgramOf()) with an architecture that
//   agrees.
// Of several, the one of the highest version counts. Installed at the setup's version or above:
// skipped; below: an upgrade; a version missing on either side, or nothing found: installed.
Decision decide(const SetupIdentity& setup, const InstalledAs& word,
                const UninstallEntries& entries, const InstalledProducts& products);

// Whether the decision skips the setup.
bool skips(const Decision& decision);

// Whether a setup that ended with success left the PC listing it, by `after`, the decision on
// what the PC has after its install: at its version or above, or at all when its version is
// unknown; the administrator's "-" asks for no check.
bool listsInstalled(const Decision& after);

} // namespace torvane::install_all
