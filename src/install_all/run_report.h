#pragma once

#include "exit_codes.h"
#include "installer_kind.h"
#include "kit_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane::install_all {

// What became of one setup of the folder.
enum class SetupState {
    // Ran to its end; its exit code says the rest.
    ended,
    couldNotStart,
    timeLimitReached,
    // Another setup of its software was installed instead (setup_rule's rank).
    skipped,
    // Torvane's own programs and uninstallers.
    notStarted,
};

struct SetupReport {
    std::string setup;
    SetupState state = SetupState::ended;
    InstallerKind kind = InstallerKind::unknown;
    SwitchesFrom from = SwitchesFrom::recognised;
    std::string switches;
    std::optional<std::uint32_t> exitCode;
    double seconds = 0;
    // What it yielded to, when skipped; the system's error, when it could not start.
    std::string detail;
    // The programs it started that were still running when it was done.
    std::vector<std::string> leftRunning;
};

// The outcome a report stands for in the summary and the statuses.
enum class Tally { installed, restartNeeded, failed, skipped, notStarted };
Tally tallyOf(const SetupReport& report);

// The run's status: 0 everything installed, 5 installed but a restart is needed, 1 something
// failed (or was cancelled, could not start or reached its time limit).
int runStatus(const std::vector<SetupReport>& reports);

// One JSON document: {"status": N, "setups": [{"setup", "state", "kind", "switches",
// "switchesFrom", "exitCode", "outcome", "meaning", "seconds", "detail", "leftRunning"}]}; the
// meaning in English.
std::string reportJson(const std::vector<SetupReport>& reports);

} // namespace torvane::install_all
