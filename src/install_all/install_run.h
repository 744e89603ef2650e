#pragma once

#include "run_texts.h"

#include <chrono>
#include <optional>
#include <string>
#include <windows.h>

namespace torvane::install_all {

struct RunOptions {
    // How long a setup is waited for.
    std::chrono::seconds timeLimit = std::chrono::hours(1);
    // The pause before a setup that found another installation in progress starts again.
    std::chrono::seconds retryWait = std::chrono::seconds(30);
    // Where the report goes; the caller then owns the standard output and tells the summary, and
    // the run ends without waiting for a key.
    std::wstring report;
    // Set on the run started with administrator rights: it does not ask again.
    bool elevatedRun = false;
    // Installs every setup, whatever the PC already has of it.
    bool reinstall = false;
};

// Installs the setups of `folder` (this program's own) one after another, logs each to the run's
// own log (run_log.h) and ends with the summary; `elevationRefused`, or the system's error that
// kept administrator rights from being obtained, is said first. Returns the
// run's status (run_report.h).
int installFolder(const RunOptions& options, Language language, const std::wstring& folder,
                  bool elevationRefused, std::optional<DWORD> elevationError);

} // namespace torvane::install_all
