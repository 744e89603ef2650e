#include "install_all_command.h"

#include "cli_session.h"
#include "console.h"
#include "exit_codes.h"
#include "net/errors.h"

#include <QDir>
#include <QFileInfo>

namespace torvane::cli {

QCoro::Task<int> runInstallAll(QNetworkAccessManager& network, QString indexLink, QString folder) {
    CliSession session(network, indexLink);
    MyHomePageState& state = *session.state;
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    state.downloadDirectory = path + u'/';
    try {
        QCoro::Task<> installing = state.installAll();
        co_await installing;
    } catch (const std::exception&) {
        printErrorLine(errorText(std::current_exception()));
        co_return somethingFailed;
    }
    co_return QFileInfo::exists(path + QStringLiteral("/install_all.bat")) ? success
                                                                           : somethingFailed;
}

} // namespace torvane::cli
