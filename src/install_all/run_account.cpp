/*
 * Compares the user SID of the process's token with the well-known LocalSystem one; a token that
 * cannot be opened or read counts as not LocalSystem.
 */
#include "run_account.h"

#include <vector>
#include <windows.h>

namespace torvane::install_all {

bool runsAsLocalSystem() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    DWORD size = 0;
    // Called without a buffer to learn the size needed, as a SID's length varies.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool system =
        size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        IsWellKnownSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, WinLocalSystemSid);
    CloseHandle(token);
    return system;
}

} // namespace torvane::install_all
