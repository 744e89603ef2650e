#include "uninstall_entry.h"

#include <algorithm>

namespace torvane::install_all {

std::string_view viewName(RegistryView view) {
    switch (view) {
    case RegistryView::machine64:
        return "HKLM 64-bit";
    case RegistryView::machine32:
        return "HKLM 32-bit";
    case RegistryView::user:
        break;
    }
    return "HKCU";
}

UninstallEntries changedEntries(const UninstallEntries& before, const UninstallEntries& after) {
    UninstallEntries changed;
    for (const UninstallEntry& entry : after) {
        if (std::find(before.begin(), before.end(), entry) == before.end()) {
            changed.push_back(entry);
        }
    }
    return changed;
}

} // namespace torvane::install_all
