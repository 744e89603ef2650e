#pragma once

namespace torvane::cli {

enum ExitCode {
    success = 0,
    // Part of the work failed (a download batch with failures or cancelled).
    somethingFailed = 1,
    usageError = 2,
    failure = 3,
    // Standard output could not be written: its reader has lost part of the output.
    outputLost = 4,
    // `install-all --wait`: every setup installed, and a restart is needed.
    restartNeeded = 5,
    // `update --check`: a newer Torvane is on the index.
    updateAvailable = 10,
};

} // namespace torvane::cli
