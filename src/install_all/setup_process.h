#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <windows.h>

namespace torvane::install_all {

struct SetupRun {
    // The system's error when the setup could not be started.
    std::optional<DWORD> startError;
    // The exit code of the process started; absent when the time limit ended the wait first.
    std::optional<DWORD> exitCode;
    std::chrono::steady_clock::duration duration{};
};

// Starts `commandLine` (with `application` as the program) in the current folder and waits until
// every process of the setup has ended, those it started included (they belong to one job object),
// or until `timeLimit` has passed: a setup that hands its work over to another process and exits is
// still being waited for. Nothing is ended at the time limit: the setup is only no longer waited
// for.
SetupRun runSetup(const std::wstring& application, std::wstring commandLine,
                  std::chrono::seconds timeLimit);

} // namespace torvane::install_all
