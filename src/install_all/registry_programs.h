#pragma once

#include "uninstall_entry.h"

namespace torvane::install_all {

// The programs Windows lists as installed: the Uninstall entries of HKLM in its 64-bit and 32-bit
// views, then of HKCU, each in the order Windows gives its keys. Entries without a DisplayName
// and those marked SystemComponent (parts of another program, hidden by Windows too) are left out.
UninstallEntries readUninstallEntries();

} // namespace torvane::install_all
