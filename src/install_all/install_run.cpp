#include "install_run.h"

#include "command_line.h"
#include "console.h"
#include "detection_lines.h"
#include "detection_texts.h"
#include "elevation.h"
#include "exit_codes.h"
#include "installed_as.h"
#include "installer_kind.h"
#include "kit_file.h"
#include "own_folder.h"
#include "pc_programs.h"
#include "pending_restart.h"
#include "run_account.h"
#include "run_log.h"
#include "run_report.h"
#include "setup_process.h"
#include "setup_selection.h"
#include "skip_texts.h"
#include "switch_expansion.h"
#include "this_pc.h"
#include "wide_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <windows.h>

namespace torvane::install_all {

namespace {

using namespace std::chrono_literals;

// The first run and five more, for a setup that finds another installation in progress.
constexpr int attemptsOf1618 = 1 + 5;
constexpr auto countdown = 10s;

std::string now() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04u-%02u-%02u %02u:%02u:%02u", time.wYear,
                  time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    return text.data();
}

std::optional<std::string> environmentVariable(std::string_view name) {
    const std::wstring wideName = toWide(name);
    std::wstring value(32767, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
    }
    value.resize(std::min<std::size_t>(length, value.size()));
    return toUtf8(value);
}

bool sameFileName(const std::string& a, const std::string& b) {
    const std::wstring wideA = toWide(a);
    const std::wstring wideB = toWide(b);
    return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

bool endsWithCaseless(std::wstring_view name, std::wstring_view end) {
    return name.size() >= end.size() &&
           CompareStringOrdinal(name.data() + name.size() - end.size(),
                                static_cast<int>(end.size()), end.data(),
                                static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

struct Run {
    RunOptions options;
    Language language;
    std::wstring folder;
    Console console;
    RunLog log;
    Kit kit;
    std::vector<SetupReport> reports;
    // Read once the run has said it started.
    std::optional<PcPrograms> pc;
    std::vector<std::string_view> pendingRestartMarks;

    void say(std::string_view text) {
        console.line(text);
        log.line(text);
    }

    std::string text(const RunText& runText, std::initializer_list<std::string_view> arguments) {
        return fill(runText.in(language), arguments);
    }

    std::string switchesText(const SetupReport& report) {
        const bool empty = report.switches.empty();
        switch (report.from) {
        case SwitchesFrom::administrator:
            return empty ? std::string(texts::administratorInteractive.in(language))
                         : text(texts::administratorSwitches, {report.switches});
        case SwitchesFrom::edited:
            return empty ? std::string(texts::editedInteractive.in(language))
                         : text(texts::editedSwitches, {report.switches});
        case SwitchesFrom::recognised:
            break;
        }
        return empty ? std::string(texts::interactive.in(language))
                     : text(texts::recognisedSwitches, {report.switches});
    }

    void install(const std::string& setup) {
        SetupReport report;
        report.setup = setup;
        const KitEntry* entry = kit.find(setup);
        if (entry) {
            report.kind = entry->kind;
            report.from = entry->from;
            report.switches = entry->switches;
        } else {
            report.kind = recogniseInstallerFile(std::filesystem::path(folder + toWide(setup)));
            report.switches = silentSwitches(report.kind);
        }
        const SetupIdentity identity = identifySetup(folder, setup, entry ? entry->software : "");
        const InstalledAs word = readInstalledAs(entry ? entry->installedAs : "");
        if (!lookBefore(report, identity, word)) {
            reports.push_back(std::move(report));
            return;
        }
        const std::wstring path = startablePath(folder, toWide(setup));
        const bool viaMsiexec =
            report.kind == InstallerKind::windowsInstaller ||
            (report.kind == InstallerKind::unknown && endsWithCaseless(toWide(setup), L".msi"));
        std::wstring application = path;
        std::wstring commandLine = quoteArgument(path);
        if (viaMsiexec) {
            std::wstring system(MAX_PATH, L'\0');
            system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
            application = system + L"\\msiexec.exe";
            commandLine = quoteArgument(application) + L" /i " + quoteArgument(path);
        }
        if (!report.switches.empty()) {
            commandLine += L' ' + toWide(expandVariables(report.switches, environmentVariable));
        }
        if (viaMsiexec) {
            bool shortened = false;
            const std::wstring msiLog = log.besideLog(toWide(setup) + L".log", &shortened);
            if (shortened) {
                say(text(texts::msiLogElsewhere, {setup, toUtf8(msiLog)}));
            }
            commandLine += L" /l*v " + quoteArgument(msiLog);
        }
        const std::string kind(report.kind == InstallerKind::unknown
                                   ? texts::unknownKind.in(language)
                                   : kindName(report.kind));
        console.line(text(texts::installing, {setup, kind}));
        log.line(text(texts::commandLineLine, {setup, toUtf8(commandLine)}));

        SetupRun run;
        double seconds = 0;
        for (int attempt = 1;; ++attempt) {
            run = runSetup(application, commandLine, options.timeLimit);
            seconds += std::chrono::duration<double>(run.duration).count();
            if (!run.exitCode || outcomeOf(*run.exitCode) != Outcome::anotherInstallation ||
                attempt == attemptsOf1618) {
                break;
            }
            say(text(texts::retryLine,
                     {setup, std::to_string(options.retryWait.count()), std::to_string(attempt),
                      std::to_string(attemptsOf1618 - 1)}));
            Sleep(static_cast<DWORD>(std::chrono::milliseconds(options.retryWait).count()));
        }
        report.seconds = seconds;
        const std::string duration = std::to_string(static_cast<long long>(seconds + 0.5));
        if (run.startError) {
            report.state = SetupState::couldNotStart;
            report.detail = systemMessage(*run.startError);
            say(text(texts::notStartedLine, {setup, report.detail}));
        } else if (!run.exitCode) {
            report.state = SetupState::timeLimitReached;
            say(text(texts::timeLimitLine, {setup, kind, switchesText(report),
                                            std::to_string(options.timeLimit.count())}));
        } else {
            report.exitCode = *run.exitCode;
            say(text(texts::outcomeLine,
                     {setup, kind, switchesText(report), std::to_string(*run.exitCode),
                      meaningOf(outcomeOf(*run.exitCode), language), duration}));
        }
        if (!run.leftRunning.empty()) {
            std::string programs;
            for (const std::wstring& program : run.leftRunning) {
                programs += programs.empty() ? "" : ", ";
                programs += toUtf8(program);
                report.leftRunning.push_back(toUtf8(program));
            }
            say(text(texts::leftRunningLine, {setup, programs}));
        }
        if (!run.startError) {
            lookAfter(report, identity, word);
        }
        reports.push_back(std::move(report));
    }

    // Says what the PC has of the setup before it runs; false when that skips it.
    bool lookBefore(SetupReport& report, const SetupIdentity& identity, const InstalledAs& word) {
        if (options.reinstall) {
            say(text(texts::reinstallLine, {report.setup}));
            return true;
        }
        const Decision decision = decide(identity, word, pc->entries(), pc->products());
        say(decisionLine(decision, report.setup,
                         word.value.empty() ? identity.software : word.value, language));
        report.installedVersion = decision.found.version;
        switch (decision.verdict) {
        case Verdict::alreadyInstalled:
            report.finding = Finding::alreadyInstalled;
            break;
        case Verdict::newerInstalled:
            report.finding = Finding::newerInstalled;
            break;
        case Verdict::upgrade:
            report.finding = Finding::upgrade;
            break;
        case Verdict::install:
            report.finding = decision.reason == InstallReason::alwaysAsked ? Finding::notLookedFor
                             : decision.reason == InstallReason::notFound  ? Finding::notFound
                                                                           : Finding::cannotCompare;
            break;
        }
        if (skips(decision)) {
            report.state = SetupState::alreadyInstalled;
            return false;
        }
        return true;
    }

    // What its install added to the programs Windows lists, and whether it lists it now.
    void lookAfter(SetupReport& report, const SetupIdentity& identity, const InstalledAs& word) {
        report.registeredAs = pc->readAgain();
        for (const UninstallEntry& entry : report.registeredAs) {
            say(text(texts::registeredLine, {report.setup, describe(entry)}));
        }
        const Tally tally = tallyOf(report);
        if ((tally == Tally::installed || tally == Tally::restartNeeded) &&
            !listsInstalled(decide(identity, word, pc->entries(), pc->products()))) {
            report.notListed = true;
            say(notListedLine(report.setup, identity.version, language));
        }
    }

    std::string systemMessage(DWORD error) {
        wchar_t* buffer = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        std::wstring message = length ? std::wstring(buffer, length) : std::wstring();
        LocalFree(buffer);
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                    message.back() == L' ' || message.back() == L'.')) {
            message.pop_back();
        }
        return toUtf8(message) + " (" + std::to_string(error) + ")";
    }

    std::string names(Tally tally, bool withCodes) {
        std::string list;
        for (const SetupReport& report : reports) {
            if (tallyOf(report) != tally) {
                continue;
            }
            list += list.empty() ? "" : ", ";
            list += report.setup;
            if (withCodes) {
                list += " (";
                list += report.exitCode ? std::to_string(*report.exitCode)
                        : report.state == SetupState::timeLimitReached
                            ? std::string(texts::timeLimitReached.in(language))
                            : std::string(texts::couldNotStart.in(language));
                list += ")";
            }
        }
        return list.empty() ? std::string(texts::none.in(language)) : list;
    }

    // Each with the version found on the PC, or 1638 when the setup said a newer one is there.
    std::string alreadyInstalledNames() {
        std::string list;
        for (const SetupReport& report : reports) {
            if (tallyOf(report) == Tally::alreadyInstalled) {
                list += list.empty() ? "" : ", ";
                list +=
                    report.setup + " (" +
                    (report.exitCode ? std::to_string(*report.exitCode) : report.installedVersion) +
                    ")";
            }
        }
        return list.empty() ? std::string(texts::none.in(language)) : list;
    }

    std::string notListedNames() {
        std::string list;
        for (const SetupReport& report : reports) {
            if (report.notListed) {
                list += list.empty() ? "" : ", ";
                list += report.setup;
            }
        }
        return list;
    }

    std::string markNames() {
        std::string list;
        for (const std::string_view mark : pendingRestartMarks) {
            list += list.empty() ? "" : ", ";
            list += mark;
        }
        return list;
    }

    // At the end of the log, and of the console unless the caller tells it.
    void summary() {
        const auto tell = [this](std::string_view line) {
            if (options.report.empty()) {
                console.line(line);
            }
            log.line(line);
        };
        tell("");
        tell(std::string("== ") + std::string(texts::summaryTitle.in(language)));
        tell(text(texts::summaryInstalled, {names(Tally::installed, false)}));
        tell(text(texts::summaryRestart, {names(Tally::restartNeeded, false)}));
        tell(text(texts::summaryAlreadyInstalled, {alreadyInstalledNames()}));
        tell(text(texts::summaryFailed, {names(Tally::failed, true)}));
        tell(text(texts::summaryNotStarted, {names(Tally::notStarted, false)}));
        tell(text(texts::summarySkipped, {names(Tally::skipped, false)}));
        if (const std::string notListed = notListedNames(); !notListed.empty()) {
            tell(text(texts::summaryNotListed, {notListed}));
        }
        if (!pendingRestartMarks.empty()) {
            tell(text(texts::summaryPendingRestart, {markNames()}));
        }
        if (runStatus(reports) == 5) {
            tell(texts::noRestart.in(language));
        }
    }
};

void writeReport(const std::wstring& path, const std::vector<SetupReport>& reports) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    file << reportJson(reports);
}

// At the end of a run in a window of its own: it stays open when something failed or ran for a
// person, and closes after a countdown otherwise, unless a key is pressed meanwhile.
void endOfRun(const Run& run) {
    if (!run.console.hasKeyboard()) {
        return;
    }
    const bool interactive =
        std::any_of(run.reports.begin(), run.reports.end(), [](const SetupReport& report) {
            return report.state == SetupState::ended && report.switches.empty();
        });
    if (runStatus(run.reports) != 1 && !interactive) {
        run.console.line(
            fill(texts::countdown.in(run.language), {std::to_string(countdown.count())}));
        if (!run.console.waitForKey(countdown)) {
            return;
        }
    }
    run.console.line(texts::pressKey.in(run.language));
    run.console.waitForKey(std::chrono::hours(24 * 365));
}

} // namespace

int installFolder(const RunOptions& options, Language language, const std::wstring& folder,
                  bool elevationRefused, std::optional<DWORD> elevationError) {
    // Setups start in the folder, as the folder's own: this one's current folder is theirs (named
    // rather than given to each, as Wine cannot give a share to a program it starts).
    SetCurrentDirectoryW(folder.c_str());
    Run run{options, language,     folder, Console(!options.report.empty()), RunLog(folder), {},
            {},      std::nullopt, {}};
    // Names are written in UTF-8; the console takes them in UTF-16.
    run.log.line("==== " + run.text(texts::started, {now()}));
    run.log.line(run.text(texts::runHeader, {toUtf8(computerName()), toUtf8(userName()),
                                             (isElevated() ? texts::yes : texts::no).in(language),
                                             TORVANE_VERSION_TEXT}));
    if (run.log.path().empty()) {
        run.console.line(texts::noLog.in(language));
    } else if (run.log.elsewhere()) {
        run.console.line(run.text(texts::logElsewhere, {toUtf8(folder), toUtf8(run.log.path())}));
    } else {
        run.console.line(run.text(texts::logLine, {toUtf8(run.log.path())}));
    }
    if (elevationRefused) {
        run.say(texts::notElevated.in(language));
    } else if (elevationError) {
        run.say(run.text(texts::elevationFailed,
                         {*elevationError ? run.systemMessage(*elevationError) : "?"}));
    }
    if (runsAsLocalSystem()) {
        run.say(texts::systemAccount.in(language));
    }
    run.pendingRestartMarks = pendingRestartMarks();
    if (!run.pendingRestartMarks.empty()) {
        run.say(run.text(texts::pendingRestart, {run.markNames()}));
    }
    run.pc.emplace();
    run.kit = parseKit(readFile(folder + toWide(kitFileName)));
    for (const std::string& problem : run.kit.problems) {
        run.say(run.text(texts::kitProblem, {problem}));
    }
    for (const std::size_t line : run.kit.windows1252Lines) {
        run.say(run.text(texts::kitWindows1252, {std::to_string(line)}));
    }
    std::vector<std::string> setups;
    std::vector<std::string> own;
    listFolder(folder, setups, own);
    for (const KitEntry& entry : run.kit.entries) {
        if (std::none_of(setups.begin(), setups.end(), [&entry](const std::string& setup) {
                return sameFileName(setup, entry.setup);
            })) {
            run.say(run.text(texts::kitSetupMissing, {entry.setup}));
        }
    }
    for (const SetupChoice& choice : chooseSetups(std::move(setups), run.kit, thisPc(language))) {
        if (choice.yieldsTo) {
            run.say(run.text(skipText(choice.reason), {choice.name, *choice.yieldsTo}));
            // Its kind told too, as the setup it yields to tells its own.
            const KitEntry* entry = run.kit.find(choice.name);
            run.reports.push_back({.setup = choice.name,
                                   .state = SetupState::skipped,
                                   .kind = entry ? entry->kind
                                                 : recogniseInstallerFile(std::filesystem::path(
                                                       folder + toWide(choice.name))),
                                   .detail = *choice.yieldsTo});
            continue;
        }
        run.install(choice.name);
    }
    for (const std::string& name : own) {
        run.say(run.text(texts::ownProgramLine, {name}));
        run.reports.push_back({.setup = name, .state = SetupState::notStarted});
    }
    run.summary();
    run.log.line("==== " + run.text(texts::ended, {now()}));
    if (options.report.empty()) {
        endOfRun(run);
    } else {
        writeReport(options.report, run.reports);
    }
    return runStatus(run.reports);
}

} // namespace torvane::install_all
