#include "elevation.h"

#include <shellapi.h>
#include <vector>
#include <winnetwk.h>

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

namespace {

// The network path of `path` when it lies on a mapped drive; `path` itself otherwise.
std::wstring networkPath(const std::wstring& path) {
    if (path.size() < 3 || path[1] != L':' ||
        GetDriveTypeW(path.substr(0, 3).c_str()) != DRIVE_REMOTE) {
        return path;
    }
    std::vector<unsigned char> buffer(sizeof(UNIVERSAL_NAME_INFOW) + 32768 * sizeof(wchar_t));
    DWORD size = static_cast<DWORD>(buffer.size());
    if (WNetGetUniversalNameW(path.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size) !=
        NO_ERROR) {
        return path;
    }
    return reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.data())->lpUniversalName;
}

} // namespace

Elevation runElevated(const std::wstring& localProgram, const std::wstring& arguments,
                      const std::wstring& localFolder) {
    const std::wstring program = networkPath(localProgram);
    const std::wstring folder = networkPath(localFolder);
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
        elevation.error = GetLastError();
        elevation.answer = elevation.error == ERROR_CANCELLED ? ElevationAnswer::refused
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
