#pragma once

#include "catalogue/packs_file.h"

namespace torvane {

// Notes in each software's installedVersion what this PC has installed of it, as install_all.exe
// finds a setup's software among the programs Windows lists (the Uninstall entries of HKLM in both
// views and of HKCU, read once). Nothing is noted on other systems.
void noteInstalledVersions(const SoftwareList& softwares);

} // namespace torvane
