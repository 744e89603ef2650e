#pragma once

#include "console_dialogs.h"
#include "net/http_client.h"
#include "platform/system_command_runner.h"
#include "state/my_home_page_state.h"

#include <memory>

namespace torvane::cli {

// The home page state of a command, with console dialogs and the system's command runner.
struct CliSession {
    explicit CliSession(HttpClient& network, const QString& indexLink);

    // Reads the catalogue; false when the refresh failed (its error has been printed).
    QCoro::Task<bool> refresh();

    ConsoleDialogs dialogs{systemLanguage()};
    SystemCommandRunner runner;
    std::unique_ptr<MyHomePageState> state;
};

} // namespace torvane::cli
