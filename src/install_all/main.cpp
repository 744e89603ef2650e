// install_all.exe: installs the setups of its own folder one after another, each without a person
// where its kind is known, and tells what became of each one. Torvane starts it in a window of its
// own, install_all.bat starts it for a person, torvane-cli install-all --wait runs it in its
// console. No Qt: it runs from the folder alone, on a PC without Torvane.
//
//   install_all.exe [--time-limit SECONDS] [--retry-wait SECONDS] [--report FILE] [--reinstall]
//
// --time-limit: how long a setup is waited for (an hour by default); --retry-wait: the pause
// before a setup that found another installation in progress (1618) starts again, up to five
// times (30 s by default); --report: a JSON document of what became of each setup, written to FILE
// for the caller, which then tells the summary (the run's lines go to the standard error);
// --reinstall: every setup installed, whatever the PC already has of it.
//
// Exit status: 0 every setup installed or already installed, 5 installed but a restart is needed,
// 1 something failed, 2 a wrong command line.
#include "command_line.h"
#include "console.h"
#include "elevation.h"
#include "install_run.h"
#include "own_folder.h"
#include "run_texts.h"

#include <cwchar>
#include <optional>
#include <string>
#include <windows.h>

using namespace torvane::install_all;

namespace {

std::optional<RunOptions> parseOptions(int argc, wchar_t** argv) {
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"--elevated-run") {
            options.elevatedRun = true;
        } else if (argument == L"--reinstall") {
            options.reinstall = true;
        } else if ((argument == L"--time-limit" || argument == L"--retry-wait") && hasValue) {
            const wchar_t* value = argv[++i];
            wchar_t* end = nullptr;
            const long seconds = std::wcstol(value, &end, 10);
            if (end == value || *end != L'\0' || seconds < 0) {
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

} // namespace

int wmain(int argc, wchar_t** argv) {
    const Language language = systemLanguage();
    const std::optional<RunOptions> options = parseOptions(argc, argv);
    if (!options) {
        Console().line(texts::usage.in(language));
        return 2;
    }
    const std::wstring program = ownPath();
    const std::wstring folder = folderOf(program);

    // Asked once for the whole run, rather than by each setup that installs for all users.
    bool refused = false;
    std::optional<DWORD> elevationError;
    if (!options->elevatedRun && !isElevated()) {
        std::wstring arguments = L"--elevated-run --time-limit " +
                                 std::to_wstring(options->timeLimit.count()) + L" --retry-wait " +
                                 std::to_wstring(options->retryWait.count());
        if (!options->report.empty()) {
            arguments += L" --report " + quoteArgument(options->report);
        }
        if (options->reinstall) {
            arguments += L" --reinstall";
        }
        const Elevation elevation = runElevated(program, arguments, folder);
        if (elevation.answer == ElevationAnswer::elevatedRunEnded) {
            return static_cast<int>(elevation.exitCode);
        }
        refused = elevation.answer == ElevationAnswer::refused;
        if (elevation.answer == ElevationAnswer::unavailable) {
            elevationError = elevation.error;
        }
    }

    return installFolder(*options, language, folder, refused, elevationError);
}
