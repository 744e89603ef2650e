#pragma once

#include "console_dialogs.h"
#include "net/http_client.h"
#include "platform/system_command_runner.h"
#include "state/my_home_page_state.h"

#include <memory>
#include <optional>

namespace torvane::cli {

// The home page state of a command, with console dialogs and the system's command runner.
struct CliSession {
    // `indexKey`: the key the index's checksums must be signed with, when not the build's;
    // `architecture`: the processor of the PCs the setups are chosen for, when not this PC's.
    CliSession(HttpClient& network, const QString& indexLink,
               std::optional<QString> indexKey = std::nullopt,
               std::optional<setup_rule::Architecture> architecture = std::nullopt);

    // Reads the catalogue; false when the refresh failed (its error has been printed).
    QCoro::Task<bool> refresh();

    ConsoleDialogs dialogs{systemLanguage()};
    SystemCommandRunner runner;
    std::unique_ptr<MyHomePageState> state;
};

} // namespace torvane::cli
