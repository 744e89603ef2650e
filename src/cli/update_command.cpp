#include "update_command.h"

#include "cli_session.h"
#include "console.h"
#include "exit_codes.h"

namespace torvane::cli {

QCoro::Task<int> runUpdate(HttpClient& network, QString indexLink, QString indexKey,
                           bool checkOnly) {
    CliSession session(network, indexLink, indexKey);
    MyHomePageState& state = *session.state;
    QCoro::Task<bool> refreshing = session.refresh();
    if (!co_await refreshing) {
        co_return failure;
    }
    if (!state.updateSetupName) {
        printOut(QStringLiteral("Torvane is up to date.\n"));
        co_return success;
    }
    printOut(QStringLiteral("Update available: %1\n").arg(*state.updateSetupName));
    if (checkOnly) {
        co_return updateAvailable;
    }
    bool started = false;
    QObject::connect(&state, &MyHomePageState::closeRequested, &state,
                     [&started] { started = true; });
    QCoro::Task<> updating = state.selfUpdate();
    co_await updating;
    if (started) {
        printOut(QStringLiteral("The new setup has been started.\n"));
    }
    co_return started ? success : somethingFailed;
}

} // namespace torvane::cli
