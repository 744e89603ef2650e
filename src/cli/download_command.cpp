#include "download_command.h"

#include "catalogue/software.h"
#include "cli_session.h"
#include "close_matches.h"
#include "console.h"
#include "download/single_download.h"
#include "exit_codes.h"
#include "interrupt_watcher.h"
#include "progress_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorosignal.h>

namespace torvane::cli {

namespace {

int unknownName(const QString& kind, const QString& name, const QStringList& known) {
    const QStringList matches = closeMatches(name, known);
    QString message = QStringLiteral("torvane-cli: unknown %1 '%2'").arg(kind, name);
    if (!matches.isEmpty()) {
        message += QStringLiteral("; did you mean: ") + matches.join(QStringLiteral(", "));
    }
    printErr(message + u'\n');
    return usageError;
}

std::shared_ptr<Software> findSoftware(const MyHomePageState& state, const QString& name) {
    for (const auto& software : state.softwares) {
        if (software->name == name) {
            return software;
        }
    }
    return {};
}

// A software already in the folder with the length the server announces needs no download.
QCoro::Task<bool> isAlreadyThere(QNetworkAccessManager& network, QString path, QUrl url) {
    const QFileInfo file(path);
    if (!file.exists()) {
        co_return false;
    }
    SingleDownload probe(network, {}, path, url);
    try {
        QCoro::Task<qint64> probing = probe.retrieveLength();
        const qint64 length = co_await probing;
        co_return length >= 0 && length == file.size();
    } catch (const std::exception&) {
        co_return false;
    }
}

QJsonDocument report(const QStringList& downloaded,
                     const QList<std::pair<QString, QString>>& failed, const QStringList& skipped) {
    QJsonArray failures;
    for (const auto& [name, reason] : failed) {
        failures.append(
            QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("reason"), reason}});
    }
    return QJsonDocument(QJsonObject{
        {QStringLiteral("downloaded"), QJsonArray::fromStringList(downloaded)},
        {QStringLiteral("failed"), failures},
        {QStringLiteral("skipped"), QJsonArray::fromStringList(skipped)},
    });
}

// Switches the named packs on and the named software on or off; a usage error for an unknown name.
int applyChoices(MyHomePageState& state, const DownloadOptions& options) {
    for (const QString& pack : options.packs) {
        const qsizetype index = state.packs.indexOf(pack);
        if (index < 0) {
            return unknownName(QStringLiteral("pack"), pack, state.packs);
        }
        state.packActivations[index] = true;
    }
    QStringList names;
    for (const auto& software : state.softwares) {
        names << software->name;
    }
    const auto choose = [&](const QStringList& list, bool select) {
        for (const QString& name : list) {
            const std::shared_ptr<Software> software = findSoftware(state, name);
            if (!software) {
                return unknownName(QStringLiteral("software"), name, names);
            }
            software->manuallySelected = select;
            software->manuallyUnselected = !select;
        }
        return int(success);
    };
    const int selected = choose(options.selected, true);
    return selected != success ? selected : choose(options.unselected, false);
}

} // namespace

QCoro::Task<int> runDownload(QNetworkAccessManager& network, DownloadOptions options) {
    CliSession session(network, options.indexLink);
    MyHomePageState& state = *session.state;
    QCoro::Task<bool> refreshing = session.refresh();
    if (!co_await refreshing) {
        co_return failure;
    }

    if (const int exitCode = applyChoices(state, options); exitCode != success) {
        co_return exitCode;
    }
    if (options.folder) {
        QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(*options.folder));
        state.downloadDirectory = folder.endsWith(u'/') ? folder : folder + u'/';
    } else if (!state.downloadDirectory) {
        printErr(QStringLiteral("torvane-cli: no download folder: give one with --to\n"));
        co_return usageError;
    }

    QStringList skipped;
    if (options.skipExisting) {
        const QStringList active = state.getActivatedPacks();
        for (const auto& software : state.softwares) {
            if (!state.softwareShouldBeDownloaded(*software, active)) {
                continue;
            }
            QCoro::Task<bool> checking = isAlreadyThere(
                network, state.storedPath(*software), QUrl(state.indexLink + *software->indexPath));
            if (co_await checking) {
                // Downloaded and present: the batch leaves it out.
                software->status = DownloadStatus::Ended;
                skipped << software->name;
            }
        }
    }

    QList<std::pair<QString, QString>> failures;
    QObject::connect(&state, &MyHomePageState::softwareFailed, &state,
                     [&failures](const QString& name, const QString& reason) {
                         failures.append({name, reason});
                     });
    InterruptWatcher interrupts;
    QObject::connect(&interrupts, &InterruptWatcher::interrupted, &state, [&state] {
        printErr(QStringLiteral("\nCancelling...\n"));
        state.cancel();
    });
    std::optional<ProgressPrinter> progress;
    if (!options.json) {
        progress.emplace(state);
    }

    QCoro::Task<> starting = state.download();
    co_await starting;
    while (state.pendingDownloads != 0) {
        co_await qCoro(&state, &MyHomePageState::changed);
    }
    const bool folderRefused =
        state.downloadDirectory && !QFileInfo(*state.downloadDirectory).isDir();
    progress.reset();

    const QStringList& downloaded = session.dialogs.succeeded();
    if (options.json) {
        printOut(QString::fromUtf8(report(downloaded, failures, skipped).toJson()));
    } else {
        printOut(QStringLiteral("\nDownloaded (%1):\n").arg(downloaded.size()));
        for (const QString& name : downloaded) {
            printOut(QStringLiteral("  %1\n").arg(name));
        }
        printOut(QStringLiteral("Not downloaded (%1):\n").arg(failures.size()));
        for (const auto& [name, reason] : failures) {
            printOut(QStringLiteral("  %1: %2\n").arg(name, reason));
        }
        if (!skipped.isEmpty()) {
            printOut(QStringLiteral("Already there (%1): %2\n")
                         .arg(skipped.size())
                         .arg(skipped.join(QStringLiteral(", "))));
        }
    }
    co_return failures.isEmpty() && !folderRefused ? success : somethingFailed;
}

} // namespace torvane::cli
