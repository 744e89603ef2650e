#include "update_command.h"

#include "cli_session.h"
#include "console.h"
#include "exit_codes.h"
#include "text/language.h"
#include "text/localized_texts.h"

namespace torvane::cli {

QCoro::Task<int> runUpdate(HttpClient& network, QString indexLink, QString indexKey,
                           bool checkOnly) {
    CliSession session(network, indexLink, indexKey);
    MyHomePageState& state = *session.state;
    const Language language = systemLanguage();
    QCoro::Task<bool> refreshing = session.refresh();
    if (!co_await refreshing) {
        co_return failure;
    }
    if (!state.updateSetupName) {
        printOut(texts::cliUpToDate.get(language) + u'\n');
        co_return success;
    }
    printOut(texts::cliUpdateAvailable.get(language).arg(*state.updateSetupName) + u'\n');
    if (checkOnly) {
        co_return updateAvailable;
    }
    bool started = false;
    QObject::connect(&state, &MyHomePageState::closeRequested, &state,
                     [&started] { started = true; });
    QCoro::Task<> updating = state.selfUpdate();
    co_await updating;
    if (started) {
        printOut(texts::cliUpdateStarted.get(language) + u'\n');
    }
    co_return started ? success : somethingFailed;
}

} // namespace torvane::cli
