#include "run_report.h"

#include "run_texts.h"
#include "text_encoding.h"

#include <array>
#include <cstdio>

namespace torvane::install_all {

namespace {

// Always UTF-8: a text that is not is read as Windows-1252.
std::string jsonString(std::string_view raw) {
    const std::string text = asUtf8(raw);
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(c));
            json += escape.data();
        } else {
            json += c;
        }
    }
    return json + '"';
}

std::string_view stateKey(SetupState state) {
    switch (state) {
    case SetupState::ended:
        return "ended";
    case SetupState::couldNotStart:
        return "could-not-start";
    case SetupState::timeLimitReached:
        return "time-limit-reached";
    case SetupState::skipped:
        return "skipped";
    case SetupState::notStarted:
        return "not-started";
    case SetupState::alreadyInstalled:
        return "already-installed";
    }
    return "ended";
}

std::string_view outcomeKey(Outcome outcome) {
    switch (outcome) {
    case Outcome::installed:
        return "installed";
    case Outcome::restartNeeded:
        return "restart-needed";
    case Outcome::restartStarted:
        return "restart-started";
    case Outcome::anotherInstallation:
        return "another-installation";
    case Outcome::cancelled:
        return "cancelled";
    case Outcome::newerInstalled:
        return "newer-installed";
    case Outcome::failed:
        break;
    }
    return "failed";
}

std::string_view findingKey(Finding finding) {
    switch (finding) {
    case Finding::notLookedFor:
        return "not-looked-for";
    case Finding::notFound:
        return "not-found";
    case Finding::cannotCompare:
        return "cannot-compare";
    case Finding::upgrade:
        return "upgrade";
    case Finding::alreadyInstalled:
        return "already-installed";
    case Finding::newerInstalled:
        break;
    }
    return "newer-installed";
}

std::string entriesJson(const UninstallEntries& entries) {
    std::string json = "[";
    for (const UninstallEntry& entry : entries) {
        json += json.size() > 1 ? ", {" : "{";
        json += "\"displayName\": " + jsonString(entry.displayName);
        json += ", \"displayVersion\": " + jsonString(entry.displayVersion);
        json += ", \"view\": " + jsonString(viewName(entry.view)) + "}";
    }
    return json + "]";
}

} // namespace

Tally tallyOf(const SetupReport& report) {
    switch (report.state) {
    case SetupState::skipped:
        return Tally::skipped;
    case SetupState::notStarted:
        return Tally::notStarted;
    case SetupState::alreadyInstalled:
        return Tally::alreadyInstalled;
    case SetupState::couldNotStart:
    case SetupState::timeLimitReached:
        return Tally::failed;
    case SetupState::ended:
        break;
    }
    switch (outcomeOf(report.exitCode.value_or(1))) {
    case Outcome::installed:
        return Tally::installed;
    case Outcome::restartNeeded:
    case Outcome::restartStarted:
        return Tally::restartNeeded;
    case Outcome::newerInstalled:
        return Tally::alreadyInstalled;
    default:
        return Tally::failed;
    }
}

int runStatus(const std::vector<SetupReport>& reports) {
    bool restart = false;
    for (const SetupReport& report : reports) {
        const Tally tally = tallyOf(report);
        if (tally == Tally::failed) {
            return 1;
        }
        restart = restart || tally == Tally::restartNeeded;
    }
    return restart ? 5 : 0;
}

std::string reportJson(const std::vector<SetupReport>& reports) {
    std::string json = "{\"status\": " + std::to_string(runStatus(reports)) + ", \"setups\": [";
    bool first = true;
    for (const SetupReport& report : reports) {
        json += first ? "\n  {" : ",\n  {";
        first = false;
        json += "\"setup\": " + jsonString(report.setup);
        json += ", \"state\": " + jsonString(stateKey(report.state));
        json += ", \"kind\": " + jsonString(kindKey(report.kind));
        json += ", \"switches\": " + jsonString(report.switches);
        json += ", \"switchesFrom\": " + jsonString(fromKey(report.from));
        if (report.exitCode) {
            const Outcome outcome = outcomeOf(*report.exitCode);
            json += ", \"exitCode\": " + std::to_string(*report.exitCode);
            json += ", \"outcome\": " + jsonString(outcomeKey(outcome));
            json += ", \"meaning\": " + jsonString(meaningOf(outcome, Language::english));
        } else {
            json += ", \"exitCode\": null, \"outcome\": null, \"meaning\": null";
        }
        std::array<char, 32> seconds{};
        std::snprintf(seconds.data(), seconds.size(), "%.1f", report.seconds);
        json += ", \"seconds\": ";
        json += seconds.data();
        json += ", \"detail\": " + jsonString(report.detail);
        json += ", \"leftRunning\": [";
        for (std::size_t i = 0; i < report.leftRunning.size(); ++i) {
            json += (i ? ", " : "") + jsonString(report.leftRunning[i]);
        }
        json += "]";
        json += ", \"found\": " + jsonString(findingKey(report.finding));
        json += ", \"installedVersion\": " + (report.installedVersion.empty()
                                                  ? std::string("null")
                                                  : jsonString(report.installedVersion));
        json += ", \"registeredAs\": " + entriesJson(report.registeredAs);
        // Said of a setup that ended installed only.
        const Tally tally = tallyOf(report);
        json += ", \"listed\": ";
        json += tally != Tally::installed && tally != Tally::restartNeeded ? "null"
                : report.notListed                                         ? "false"
                                                                           : "true";
        json += "}";
    }
    return json + (first ? "]}\n" : "\n]}\n");
}

} // namespace torvane::install_all
