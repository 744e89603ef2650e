#pragma once

#include "install_decision.h"

#include <string_view>

namespace torvane::install_all {

// What the file name `fileName` says its setup installs: the software (`kitSoftware`, the name
// the kit gives it, when not empty), its version and the architecture it names. The codes of an
// MSI are not in its name: they are left empty.
SetupIdentity identityFromName(std::string_view fileName, std::string_view kitSoftware);

} // namespace torvane::install_all
