#include "install_all_command.h"

#include "cli_session.h"
#include "console.h"
#include "exit_codes.h"
#include "net/errors.h"

#include <QDir>

namespace torvane::cli {

QCoro::Task<int> runInstallAll(HttpClient& network, QString indexLink, QString folder) {
    CliSession session(network, indexLink);
    MyHomePageState& state = *session.state;
    state.downloadDirectory = QDir::cleanPath(QDir::current().absoluteFilePath(folder)) + u'/';
    try {
        QCoro::Task<> installing = state.installAll();
        co_await installing;
    } catch (const std::exception&) {
        printErrorLine(errorText(std::current_exception()));
        co_return somethingFailed;
    }
    // The flow tells its failures (a script that cannot be written) in an error dialog.
    co_return session.dialogs.errorsShown() == 0 ? success : somethingFailed;
}

} // namespace torvane::cli
