#pragma once

#include "exit_codes.h"
#include "installer_kind.h"
#include "kit_file.h"
#include "uninstall_entry.h"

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
    // Installed on the PC at its version or a newer one: not started.
    alreadyInstalled,
};

// What was found of a setup on the PC before it ran.
enum class Finding {
    // Nothing was looked for (--reinstall, the administrator's "-").
    notLookedFor,
    notFound,
    // Found, but a version is missing to compare: installed.
    cannotCompare,
    upgrade,
    alreadyInstalled,
    newerInstalled,
};

struct SetupReport {
    std::string setup{};
    SetupState state = SetupState::ended;
    InstallerKind kind = InstallerKind::unknown;
    SwitchesFrom from = SwitchesFrom::recognised;
    std::string switches{};
    std::optional<std::uint32_t> exitCode{};
    double seconds = 0;
    // What it yielded to, when skipped; the system's error, when it could not start.
    std::string detail{};
    // The programs it started that were still running when it was done.
    std::vector<std::string> leftRunning{};
    Finding finding = Finding::notLookedFor;
    // The version found on the PC before it ran (already installed, newer, upgraded from).
    std::string installedVersion{};
    // The programs Windows lists that its install added or changed.
    UninstallEntries registeredAs{};
    // Ended with success, but Windows does not list it (at its version).
    bool notListed = false;
};

// The outcome a report stands for in the summary and the statuses.
enum class Tally { installed, restartNeeded, alreadyInstalled, failed, skipped, notStarted };
Tally tallyOf(const SetupReport& report);

// The run's status: 0 everything installed (or already installed), 5 installed but a restart is
// needed, 1 something failed (or was cancelled, could not start or reached its time limit).
int runStatus(const std::vector<SetupReport>& reports);

// One JSON document: {"status": N, "setups": [{"setup", "state", "kind", "switches",
// "switchesFrom", "exitCode", "outcome", "meaning", "seconds", "detail", "leftRunning", "found",
// "installedVersion", "registeredAs": [{"displayName", "displayVersion", "view"}], "listed"}]};
// the meaning in English.
std::string reportJson(const std::vector<SetupReport>& reports);

} // namespace torvane::install_all
