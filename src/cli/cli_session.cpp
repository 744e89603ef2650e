#include "cli_session.h"

namespace torvane::cli {

CliSession::CliSession(HttpClient& network, const QString& indexLink,
                       std::optional<QString> indexKey,
                       std::optional<setup_rule::Architecture> architecture) {
    HomePageSettings settings;
    settings.indexLink = indexLink;
    if (indexKey) {
        settings.indexPublicKey = std::move(*indexKey);
    }
    if (architecture) {
        settings.pcArchitecture = *architecture;
    }
    state = std::make_unique<MyHomePageState>(network, dialogs, runner, settings);
    state->removeLeftoverUpdateFolders();
}

QCoro::Task<bool> CliSession::refresh() {
    const int errorsBefore = dialogs.errorsShown();
    QCoro::Task<> refreshing = state->refresh();
    co_await refreshing;
    co_return dialogs.errorsShown() == errorsBefore;
}

} // namespace torvane::cli
