#include "detection_lines.h"

#include "detection_texts.h"

namespace torvane::install_all {

std::string decisionLine(const Decision& decision, std::string_view setup,
                         std::string_view lookedFor, Language language) {
    const std::string found = describe(decision.found);
    switch (decision.verdict) {
    case Verdict::alreadyInstalled:
        return fill(texts::alreadyInstalledLine.in(language),
                    {setup, decision.found.version, found});
    case Verdict::newerInstalled:
        return fill(texts::newerInstalledLine.in(language), {setup, decision.found.version, found});
    case Verdict::upgrade:
        return fill(texts::upgradeLine.in(language), {setup, decision.found.version, found});
    case Verdict::install:
        break;
    }
    switch (decision.reason) {
    case InstallReason::alwaysAsked:
        return fill(texts::alwaysInstalledLine.in(language), {setup});
    case InstallReason::foundWithoutVersion:
        return fill(texts::foundWithoutVersionLine.in(language), {setup, found});
    case InstallReason::setupWithoutVersion:
        return fill(texts::setupWithoutVersionLine.in(language), {setup, found});
    case InstallReason::notFound:
        break;
    }
    return fill(texts::notFoundLine.in(language), {setup, lookedFor});
}

std::string notListedLine(std::string_view setup, std::string_view version, Language language) {
    return version.empty() ? fill(texts::notListedLine.in(language), {setup})
                           : fill(texts::notListedAtLine.in(language), {setup, version});
}

} // namespace torvane::install_all
