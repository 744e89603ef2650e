#include "catalogue/downloadables.h"
#include "catalogue/packs_file.h"
#include "catalogue/switches_file.h"
#include "download/part_file.h"
#include "net/errors.h"
#include "platform/command_runner.h"
#include "state/install_kit.h"
#include "state/my_home_page_state.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>

namespace torvane {

namespace {

const QString scriptAsset = QStringLiteral(":/assets/install_all.bat");

// The install script as it ships, checked to be UTF-8 text.
QByteArray loadScriptAsset() {
    QFile asset(scriptAsset);
    if (!asset.open(QIODevice::ReadOnly)) {
        throw FileSystemError(texts::cannotReadFile, scriptAsset, asset.errorString());
    }
    const QByteArray bytes = asset.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw FormatError(QStringLiteral("%1 is not UTF-8 text").arg(scriptAsset));
    }
    return bytes;
}

// Written beside and renamed over, so that a symbolic link of that name is replaced itself
// instead of having the file it points to (perhaps outside the folder) overwritten.
void writeWholeFile(const QString& path, const QByteArray& bytes) {
    PartFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        throw FileSystemError(texts::cannotWriteFile, path, file.errorString());
    }
}

QByteArray readProgram(const QString& path) {
    QFile program(path);
    if (!program.open(QIODevice::ReadOnly)) {
        throw FileSystemError(texts::cannotReadFile, QDir::toNativeSeparators(path),
                              program.errorString());
    }
    return program.readAll();
}

bool isNotFound(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpStatusError& status) {
        return status.status() == 404;
    } catch (const std::exception&) {
        return false;
    }
}

// The software names of the index's packs file, as the catalogue reads them; absent when it cannot
// be read (the catalogue then tells why).
QCoro::Task<std::optional<QStringList>> packsFileSoftware(IndexClient& client, QString indexLink) {
    std::optional<QStringList> names;
    try {
        QCoro::Task<QString> fetching =
            client.getText(QUrl(indexLink + QStringLiteral("Resources/packs.csv")));
        const QString text = co_await fetching;
        names.emplace();
        for (const auto& software : readPacksFile(text, {}, Downloadables()).softwares) {
            names->append(software->name);
        }
    } catch (const std::exception&) {
        names.reset();
    }
    co_return names;
}

// The administrator's switches on the index: none when it holds no switches file; absent when
// it could not say (the kit then keeps those it had).
QCoro::Task<std::optional<SwitchesFile>>
readAdministratorSwitches(IndexClient& client, QString indexLink, const Logger& logger) {
    const QString path = QStringLiteral("Resources/switches.csv");
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> fetching = client.getText(QUrl(indexLink + path));
        SwitchesFile file = readSwitchesFile(co_await fetching);
        for (const QString& problem : file.problems) {
            logger.warning(QStringLiteral("%1, %2: ignored").arg(path, problem));
        }
        if (!file.switches.isEmpty()) {
            QCoro::Task<std::optional<QStringList>> naming = packsFileSoftware(client, indexLink);
            if (const std::optional<QStringList> names = co_await naming) {
                for (const QString& problem : file.namesNotIn(*names)) {
                    logger.warning(QStringLiteral("%1, %2").arg(path, problem));
                }
            }
        }
        co_return file;
    } catch (const IndexClientError& error) {
        if (isNotFound(error.inner())) {
            co_return SwitchesFile();
        }
        failure = std::current_exception();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    logger.warning(QStringLiteral("%1 cannot be read, the kit keeps the administrator's switches "
                                  "it had: %2")
                       .arg(path, errorText(failure)));
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> MyHomePageState::installAll(std::optional<int> timeLimit, bool reinstall) {
    const QPointer<MyHomePageState> self(this);
    QCoro::Task<bool> copying = copyInstallScript();
    if (!co_await copying || !self) {
        co_return;
    }
    // The script's program itself, in a window of its own: "start" hands a batch file to a second
    // interpreter by its full path, which expands the folder's name again (a folder holding %OS%
    // could not be started from); a program it starts by name, and nothing reads its path again.
    std::exception_ptr startFailure;
    try {
        QString arguments =
            timeLimit ? QStringLiteral(" --time-limit %1").arg(*timeLimit) : QString();
        if (reinstall) {
            arguments += QStringLiteral(" --reinstall");
        }
        QCoro::Task<> started = m_runner.run(
            QStringLiteral("    start \"\" install_all.exe%1\n    exit").arg(arguments),
            *downloadDirectory);
        co_await started;
    } catch (const std::exception&) {
        startFailure = std::current_exception();
    }
    if (!self || !startFailure) {
        co_return;
    }
    logger.warning(QStringLiteral("install-all could not be started: ") + errorText(startFailure));
    QCoro::Task<> shown = showErrorDetailsDialog(localized(texts::error),
                                                 texts::errorWhileInstallationStart, startFailure);
    co_await shown;
}

QCoro::Task<bool> MyHomePageState::copyInstallScript() {
    // The state may go (the window closed) while the folder picker is open.
    const QPointer<MyHomePageState> self(this);
    std::exception_ptr folderFailure;
    try {
        co_await createDownloadDirectory();
    } catch (const std::exception&) {
        folderFailure = std::current_exception();
    }
    if (!self) {
        co_return false;
    }
    if (folderFailure) {
        QCoro::Task<> shown =
            showErrorDetailsDialog(verbatim(QStringLiteral("Erreur")),
                                   texts::errorWhileDownloadFolderCreation, folderFailure);
        co_await shown;
        co_return false;
    }
    // Nothing to install: no kit is written nor started, as torvane-cli install-all refuses.
    if (downloadDirectory && setupsIn(*downloadDirectory).isEmpty()) {
        Text reason = [folder = QDir::toNativeSeparators(*downloadDirectory)](Language shown) {
            return texts::folderHoldsNoSetup.filled(shown, folder);
        };
        QCoro::Task<> shown = showSimpleErrorDialog(localized(texts::error), std::move(reason));
        co_await shown;
        co_return false;
    }

    QCoro::Task<std::optional<SwitchesFile>> reading =
        readAdministratorSwitches(m_httpClient, catalogueLink, logger);
    const std::optional<SwitchesFile> switches = co_await reading;
    if (!self) {
        co_return false;
    }
    std::exception_ptr copyFailure;
    try {
        if (!downloadDirectory) {
            throw FileSystemError(texts::noDownloadFolderChosen.english,
                                  texts::noDownloadFolderChosen.french);
        }
        const QByteArray script = loadScriptAsset();
        // The script, the program it starts and what the program must know: a kit that installs
        // the same way from a copy of the folder on a PC without Torvane.
        if (!m_settings.installProgram.isEmpty()) {
            writeWholeFile(*downloadDirectory + QStringLiteral("install_all.exe"),
                           readProgram(m_settings.installProgram));
        }
        writeInstallKit(*downloadDirectory, switches, softwares);
        writeWholeFile(*downloadDirectory + QStringLiteral("install_all.bat"), script);
    } catch (const std::exception&) {
        copyFailure = std::current_exception();
    }
    if (copyFailure) {
        QCoro::Task<> shown = showErrorDetailsDialog(
            localized(texts::error), texts::errorWhileInstallationCopy, copyFailure);
        co_await shown;
        co_return false;
    }

    co_return true;
}

} // namespace torvane
