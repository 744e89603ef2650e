#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace torvane::install_all {

struct SetupRun {
    // The system's error when the setup could not be started.
    std::optional<DWORD> startError;
    // The exit code of the setup's own process; absent when the time limit ended the wait first.
    std::optional<DWORD> exitCode;
    // The file names of the programs it started that were still running when it was done (the
    // program it installed, started for the user at its end).
    std::vector<std::wstring> leftRunning;
    std::chrono::steady_clock::duration duration{};
};

// Starts `commandLine` (with `application` as the program) in the current folder and waits for
// what installs: the setup's own process, then the processes it handed its work to (a copy of
// itself, a program in a temporary folder as an extracted installer is, msiexec), those of the
// processes they start included (they belong to one job object); or until `timeLimit` has passed.
// Any other program the setup started is not waited for: it is named in `leftRunning`. Nothing is
// ended at the time limit: the setup is only no longer waited for.
SetupRun runSetup(const std::wstring& application, std::wstring commandLine,
                  std::chrono::seconds timeLimit);

} // namespace torvane::install_all
