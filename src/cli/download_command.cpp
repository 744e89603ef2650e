#include "download_command.h"

#include "catalogue/software.h"
#include "cli_session.h"
#include "close_matches.h"
#include "console.h"
#include "download/completion.h"
#include "download/single_download.h"
#include "exit_codes.h"
#include "interrupt_watcher.h"
#include "platform/sha256.h"
#include "progress_printer.h"
#include "text/control_characters.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace torvane::cli {

namespace {

int unknownName(const QString& kind, const QString& name, const QStringList& known) {
    const QStringList matches = closeMatches(name, known);
    QString message =
        QStringLiteral("torvane-cli: unknown %1 '%2'").arg(kind, escapeControlCharacters(name));
    if (!matches.isEmpty()) {
        message += QStringLiteral("; did you mean: ") +
                   escapeControlCharacters(matches.join(QStringLiteral(", ")));
    }
    printErr(message + u'\n');
    return usageError;
}

// Makes the folder --to names when it is missing (its parent must exist, as in the window); the
// reason when it cannot be used.
std::optional<QString> prepareFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir()) {
        return std::nullopt;
    }
    if (info.exists()) {
        return QStringLiteral("it is a file, not a folder");
    }
    const QFileInfo parent(info.absolutePath());
    if (!parent.exists()) {
        return QStringLiteral("its parent folder %1 does not exist")
            .arg(QDir::toNativeSeparators(parent.filePath()));
    }
    if (!parent.isDir()) {
        return QStringLiteral("%1 is a file, not a folder")
            .arg(QDir::toNativeSeparators(parent.filePath()));
    }
    std::error_code error;
    if (!std::filesystem::create_directory(info.filePath().toStdU16String(), error) &&
        !QFileInfo(folder).isDir()) {
        return QStringLiteral("it cannot be created: %1")
            .arg(QString::fromLocal8Bit(error.message()));
    }
    return std::nullopt;
}

std::shared_ptr<Software> findSoftware(const MyHomePageState& state, const QString& name) {
    for (const auto& software : state.softwares) {
        if (software->name == name) {
            return software;
        }
    }
    return {};
}

// A software already in the folder with the length the server announces, and the checksum of the
// index when it gives one, needs no download.
QCoro::Task<bool> isAlreadyThere(HttpClient& network, QString path, QUrl url,
                                 std::optional<QByteArray> sha256) {
    const QFileInfo file(path);
    if (!file.exists()) {
        co_return false;
    }
    SingleDownload probe(network, {}, path, url);
    try {
        QCoro::Task<qint64> probing = probe.retrieveLength();
        const qint64 length = co_await probing;
        co_return length >= 0 && length == file.size() && (!sha256 || sha256OfFile(path) == sha256);
    } catch (const std::exception&) {
        co_return false;
    }
}

QJsonDocument report(const QStringList& downloaded,
                     const QList<std::pair<QString, QString>>& failed, const QStringList& skipped,
                     const QStringList& warnings) {
    QJsonArray failures;
    for (const auto& [name, reason] : failed) {
        failures.append(
            QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("reason"), reason}});
    }
    return QJsonDocument(QJsonObject{
        {QStringLiteral("downloaded"), QJsonArray::fromStringList(downloaded)},
        {QStringLiteral("failed"), failures},
        {QStringLiteral("skipped"), QJsonArray::fromStringList(skipped)},
        {QStringLiteral("warnings"), QJsonArray::fromStringList(warnings)},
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

QCoro::Task<int> runDownload(HttpClient& network, DownloadOptions options) {
    std::optional<QString> folder;
    if (options.folder) {
        // Checked before the index is read: a wrong folder is a mistake of the command line.
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(*options.folder));
        if (const std::optional<QString> problem = prepareFolder(*folder)) {
            printErr(QStringLiteral("torvane-cli: cannot download into %1: %2\n")
                         .arg(QDir::toNativeSeparators(*folder), *problem));
            co_return usageError;
        }
    }
    CliSession session(network, options.indexLink, options.indexKey, options.architecture);
    MyHomePageState& state = *session.state;
    // The folder the window would start with.
    state.chooseDefaultDownloadDirectory();
    QCoro::Task<bool> refreshing = session.refresh();
    if (!co_await refreshing) {
        co_return failure;
    }

    if (const int exitCode = applyChoices(state, options); exitCode != success) {
        co_return exitCode;
    }
    if (folder) {
        state.downloadDirectory = folder->endsWith(u'/') ? *folder : *folder + u'/';
    } else if (!state.downloadDirectory) {
        printErr(QStringLiteral("torvane-cli: no download folder: give one with --to\n"));
        co_return usageError;
    }

    // Every software the batch does not download is reported with why, in the system's language
    // (a software whose setup is not on the index among them).
    QList<std::pair<QString, QString>> failures;
    const QStringList activePacks = state.getActivatedPacks();

    QStringList skipped;
    if (options.skipExisting) {
        for (const auto& software : state.softwares) {
            if (!state.softwareShouldBeDownloaded(*software, activePacks)) {
                continue;
            }
            QCoro::Task<bool> checking = isAlreadyThere(
                network, state.storedPath(*software), state.setupUrl(*software), software->sha256);
            if (co_await checking) {
                // Downloaded and present: the batch leaves it out.
                software->status = DownloadStatus::Ended;
                software->storedAt = state.storedPath(*software);
                skipped << software->name;
                if (!options.json) {
                    printOut(QStringLiteral("Already there: %1\n")
                                 .arg(escapeControlCharacters(software->name)));
                }
            }
        }
    }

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

    // The run says once that it is over; the completion holds that news until it is awaited, even
    // when the run ends before download() returns.
    Completion runEnd;
    QObject::connect(&state, &MyHomePageState::downloadRunEnded, &runEnd,
                     [&runEnd] { runEnd.fulfil(); });
    const int errorsBefore = session.dialogs.errorsShown();
    QCoro::Task<> starting = state.download();
    co_await starting;
    QCoro::Task<> ending = runEnd.wait();
    co_await ending;
    progress.reset();

    const QStringList& downloaded = session.dialogs.succeeded();
    if (options.json) {
        printOut(QString::fromUtf8(
            report(downloaded, failures, skipped, session.dialogs.warnings()).toJson()));
    } else {
        printOut(QStringLiteral("\nDownloaded (%1):\n").arg(downloaded.size()));
        for (const QString& name : downloaded) {
            printOut(QStringLiteral("  %1\n").arg(escapeControlCharacters(name)));
        }
        printOut(QStringLiteral("Not downloaded (%1):\n").arg(failures.size()));
        for (const auto& [name, reason] : failures) {
            printOut(QStringLiteral("  %1: %2\n")
                         .arg(escapeControlCharacters(name), escapeControlCharacters(reason)));
        }
        if (!skipped.isEmpty()) {
            printOut(QStringLiteral("Already there (%1): %2\n")
                         .arg(skipped.size())
                         .arg(escapeControlCharacters(skipped.join(QStringLiteral(", ")))));
        }
    }
    // An error shown outside the list (the folder could not be made) fails the command too.
    const bool clean = failures.isEmpty() && session.dialogs.errorsShown() == errorsBefore;
    co_return clean ? success : somethingFailed;
}

} // namespace torvane::cli
