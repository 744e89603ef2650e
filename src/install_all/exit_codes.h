#pragma once

#include <cstdint>

namespace torvane::install_all {

// What a setup's exit code says, as Windows Installer defines its codes and deployment tools
// read every setup's.
enum class Outcome {
    installed,
    // 3010 (ERROR_SUCCESS_REBOOT_REQUIRED).
    restartNeeded,
    // 1641 (ERROR_SUCCESS_REBOOT_INITIATED): the setup has started a restart.
    restartStarted,
    // 1618 (ERROR_INSTALL_ALREADY_RUNNING): another installation is in progress; try again.
    anotherInstallation,
    // 1602 (ERROR_INSTALL_USEREXIT), 1223 (ERROR_CANCELLED).
    cancelled,
    // 1638 (ERROR_PRODUCT_VERSION): another version of the product is installed. An older one
    // would have been upgraded: it is a newer one.
    newerInstalled,
    failed,
};

Outcome outcomeOf(std::uint32_t exitCode);

// Whether the software is installed after that outcome.
bool isInstalled(Outcome outcome);

} // namespace torvane::install_all
