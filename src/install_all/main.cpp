// install_all.exe: installs the setups of its own folder one after another, each without a
// person where its kind is known, and tells what became of each one. install_all.bat starts it;
// torvane-cli install-all --wait runs it itself. No Qt: it runs from the folder alone, on a PC
// without Torvane.
//
//   install_all.exe [--time-limit SECONDS] [--retry-wait SECONDS] [--report FILE]
//
// --time-limit: how long a setup is waited for (an hour by default); --retry-wait: the pause
// before a setup that found another installation in progress (1618) is started again, up to five
// times (30 s by default); --report: a JSON document of what became of each setup, written to
// FILE for the caller, which then tells the summary (the run's lines go to the standard error).
//
// Exit status: 0 every setup installed, 5 installed but a restart is needed, 1 something failed,
// 2 a wrong command line.
#include "console.h"
#include "elevation.h"
#include "exit_codes.h"
#include "installer_kind.h"
#include "kit_file.h"
#include "run_report.h"
#include "run_texts.h"
#include "setup_process.h"
#include "setup_selection.h"
#include "wide_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cwchar>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

using namespace torvane::install_all;

namespace {

using namespace std::chrono_literals;

struct Options {
    std::chrono::seconds timeLimit = 1h;
    std::chrono::seconds retryWait = 30s;
    // Where the report goes; the caller then owns the standard output and tells the summary, and
    // the run ends without waiting for a key.
    std::wstring report;
    // Set on the run started with administrator rights: it does not ask again.
    bool elevatedRun = false;
};

constexpr int attemptsOf1618 = 1 + 5;
constexpr auto countdown = 10s;

std::optional<Options> parseOptions(int argc, wchar_t** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"--elevated-run") {
            options.elevatedRun = true;
        } else if ((argument == L"--time-limit" || argument == L"--retry-wait") && hasValue) {
            wchar_t* end = nullptr;
            const long seconds = std::wcstol(argv[++i], &end, 10);
            if (*end != L'\0' || seconds < 0) {
                return std::nullopt;
            }
            (argument == L"--time-limit" ? options.timeLimit : options.retryWait) =
                std::chrono::seconds(seconds);
        } else if (argument == L"--report" && hasValue) {
            options.report = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// One argument as programs built with the usual runtimes read it back.
std::wstring quoteArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L'"';
}

Language systemLanguage() {
    ULONG count = 0;
    ULONG size = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) {
        std::wstring names(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            for (const wchar_t* name = names.c_str(); *name; name += std::wcslen(name) + 1) {
                if (std::wcsncmp(name, L"fr", 2) == 0) {
                    return Language::french;
                }
                if (std::wcsncmp(name, L"en", 2) == 0) {
                    return Language::english;
                }
            }
        }
    }
    return Language::french;
}

std::wstring ownPath() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    // Wine names a program started from a share "UNC\server\share\...".
    if (path.starts_with(L"UNC\\")) {
        path.replace(0, 3, L"\\");
    }
    return path;
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// A path a program can be started from: past MAX_PATH, the folder's short name where the volume
// has them.
std::wstring startablePath(const std::wstring& folder, const std::wstring& name) {
    const std::wstring path = folder + name;
    if (path.size() < MAX_PATH) {
        return path;
    }
    std::wstring shortFolder(32768, L'\0');
    const DWORD length = GetShortPathNameW(folder.c_str(), shortFolder.data(),
                                           static_cast<DWORD>(shortFolder.size()));
    if (length == 0 || length >= shortFolder.size()) {
        return path;
    }
    shortFolder.resize(length);
    return shortFolder + name;
}

std::string now() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04u-%02u-%02u %02u:%02u:%02u", time.wYear,
                  time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    return text.data();
}

bool endsWithCaseless(std::wstring_view name, std::wstring_view end) {
    return name.size() >= end.size() &&
           CompareStringOrdinal(name.data() + name.size() - end.size(),
                                static_cast<int>(end.size()), end.data(),
                                static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

// The setups of the folder (its .exe and .msi files), and Torvane's programs found there.
void listFolder(const std::wstring& folder, std::vector<std::string>& setups,
                std::vector<std::string>& own) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            continue;
        }
        std::string name = toUtf8(found.cFileName);
        switch (classifyFolderFile(name)) {
        case FolderFile::setup:
            setups.push_back(std::move(name));
            break;
        case FolderFile::ownProgram:
            own.push_back(std::move(name));
            break;
        case FolderFile::other:
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::string readFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Log {
public:
    explicit Log(const std::wstring& path)
        : m_file(std::filesystem::path(path), std::ios::binary | std::ios::app) {}

    void line(std::string_view text) {
        m_file << text << "\r\n";
        m_file.flush();
    }

private:
    std::ofstream m_file;
};

struct Run {
    Options options;
    Language language;
    std::wstring folder;
    Console console;
    Log log;
    Kit kit;
    std::vector<SetupReport> reports;

    void say(std::string_view text) {
        console.line(text);
        log.line(text);
    }

    std::string text(const RunText& runText, std::initializer_list<std::string_view> arguments) {
        return fill(runText.in(language), arguments);
    }

    std::string switchesText(const SetupReport& report) {
        if (report.switches.empty()) {
            return std::string(report.from == SwitchesFrom::administrator
                                   ? texts::administratorInteractive.in(language)
                                   : texts::interactive.in(language));
        }
        return text(report.from == SwitchesFrom::administrator ? texts::administratorSwitches
                                                               : texts::recognisedSwitches,
                    {report.switches});
    }

    void install(const std::string& setup) {
        SetupReport report;
        report.setup = setup;
        if (const KitEntry* entry = kit.find(setup)) {
            report.kind = entry->kind;
            report.from = entry->from;
            report.switches = entry->switches;
        } else {
            report.kind = recogniseInstallerFile(std::filesystem::path(folder + toWide(setup)));
            report.switches = silentSwitches(report.kind);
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
            commandLine += L' ' + toWide(report.switches);
        }
        if (viaMsiexec) {
            commandLine += L" /l*v " + quoteArgument(folder + toWide(setup) + L".log");
        }
        const std::string kind(kindName(report.kind));
        console.line(text(texts::installing, {setup, kind}));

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
        reports.push_back(std::move(report));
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
        tell(text(texts::summaryFailed, {names(Tally::failed, true)}));
        tell(text(texts::summaryNotStarted, {names(Tally::notStarted, false)}));
        tell(text(texts::summarySkipped, {names(Tally::skipped, false)}));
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

int wmain(int argc, wchar_t** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        Console().line("Usage: install_all.exe [--time-limit SECONDS] [--retry-wait SECONDS] "
                       "[--report FILE]");
        return 2;
    }
    const std::wstring program = ownPath();
    const std::wstring folder = folderOf(program);
    const Language language = systemLanguage();

    // Asked once for the whole run, rather than by each setup that installs for all users.
    bool refused = false;
    if (!options->elevatedRun && !isElevated()) {
        std::wstring arguments = L"--elevated-run --time-limit " +
                                 std::to_wstring(options->timeLimit.count()) + L" --retry-wait " +
                                 std::to_wstring(options->retryWait.count());
        if (!options->report.empty()) {
            arguments += L" --report " + quoteArgument(options->report);
        }
        const Elevation elevation = runElevated(program, arguments, folder);
        if (elevation.answer == ElevationAnswer::elevatedRunEnded) {
            return static_cast<int>(elevation.exitCode);
        }
        refused = elevation.answer == ElevationAnswer::refused;
    }

    // Setups start in the folder, as the folder's own: this one's current folder is theirs (named
    // rather than given to each, as Wine cannot give a share to a program it starts).
    SetCurrentDirectoryW(folder.c_str());
    Run run{*options,
            language,
            folder,
            Console(!options->report.empty()),
            Log(folder + L"install_all.log"),
            {},
            {}};
    // Names are written in UTF-8; the console takes them in UTF-16.
    run.log.line("==== " + run.text(texts::started, {now()}));
    if (refused) {
        run.say(texts::notElevated.in(language));
    }
    run.kit = parseKit(readFile(folder + toWide(kitFileName)));
    for (const std::string& problem : run.kit.problems) {
        run.say(run.text(texts::kitProblem, {problem}));
    }
    std::vector<std::string> setups;
    std::vector<std::string> own;
    listFolder(folder, setups, own);
    for (const SetupChoice& choice : chooseSetups(std::move(setups))) {
        if (choice.yieldsTo) {
            run.say(run.text(choice.sameVersion ? texts::sameVersionLine : texts::olderLine,
                             {choice.name, *choice.yieldsTo}));
            run.reports.push_back({choice.name,
                                   SetupState::skipped,
                                   InstallerKind::unknown,
                                   SwitchesFrom::recognised,
                                   {},
                                   std::nullopt,
                                   0,
                                   *choice.yieldsTo});
            continue;
        }
        run.install(choice.name);
    }
    for (const std::string& name : own) {
        run.say(run.text(texts::ownProgramLine, {name}));
        run.reports.push_back({name,
                               SetupState::notStarted,
                               InstallerKind::unknown,
                               SwitchesFrom::recognised,
                               {},
                               std::nullopt,
                               0,
                               {}});
    }
    run.summary();
    run.log.line("==== " + run.text(texts::ended, {now()}));
    if (options->report.empty()) {
        endOfRun(run);
    } else {
        writeReport(options->report, run.reports);
    }
    return runStatus(run.reports);
}
