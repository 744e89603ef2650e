#include "elevation.h"

#include <shellapi.h>

namespace torvane::install_all {

bool isElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
        elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

Elevation runElevated(const std::wstring& program, const std::wstring& arguments,
                      const std::wstring& folder) {
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    execute.lpVerb = L"runas";
    execute.lpFile = program.c_str();
    execute.lpParameters = arguments.c_str();
    execute.lpDirectory = folder.c_str();
    execute.nShow = SW_SHOWNORMAL;
    Elevation elevation;
    if (!ShellExecuteExW(&execute)) {
        elevation.answer = GetLastError() == ERROR_CANCELLED ? ElevationAnswer::refused
                                                             : ElevationAnswer::unavailable;
        return elevation;
    }
    if (execute.hProcess == nullptr) {
        return elevation;
    }
    WaitForSingleObject(execute.hProcess, INFINITE);
    GetExitCodeProcess(execute.hProcess, &elevation.exitCode);
    CloseHandle(execute.hProcess);
    elevation.answer = ElevationAnswer::elevatedRunEnded;
    return elevation;
}

} // namespace torvane::install_all
