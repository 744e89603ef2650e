#include "exit_codes.h"

namespace torvane::install_all {

Outcome outcomeOf(std::uint32_t exitCode) {
    switch (exitCode) {
    case 0:
        return Outcome::installed;
    case 3010:
        return Outcome::restartNeeded;
    case 1641:
        return Outcome::restartStarted;
    case 1618:
        return Outcome::anotherInstallation;
    case 1602:
    case 1223:
        return Outcome::cancelled;
    case 1638:
        return Outcome::newerInstalled;
    default:
        return Outcome::failed;
    }
}

bool isInstalled(Outcome outcome) {
    return outcome == Outcome::installed || outcome == Outcome::restartNeeded ||
           outcome == Outcome::restartStarted;
}

} // namespace torvane::install_all
