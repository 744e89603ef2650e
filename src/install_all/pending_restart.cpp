#include "pending_restart.h"

#include <windows.h>

namespace torvane::install_all {

namespace {

bool keyExists(const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// A list of file names that holds at least one: more than its two terminators.
bool hasFileOperations() {
    DWORD size = 0;
    return RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                        L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, nullptr,
                        &size) == ERROR_SUCCESS &&
           size > 2 * sizeof(wchar_t);
}

} // namespace

std::vector<std::string_view> pendingRestartMarks() {
    std::vector<std::string_view> marks;
    if (keyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based "
                  L"Servicing\\RebootPending")) {
        marks.push_back("RebootPending");
    }
    if (keyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto "
                  L"Update\\RebootRequired")) {
        marks.push_back("RebootRequired");
    }
    if (hasFileOperations()) {
        marks.push_back("PendingFileRenameOperations");
    }
    return marks;
}

} // namespace torvane::install_all
