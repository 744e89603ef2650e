#include "catalogue/link_escapes.h"
#include "download/minisign_signature.h"
#include "download/single_download.h"
#include "logging/console_lines.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "platform/command_runner.h"
#include "platform/held_file.h"
#include "platform/temporary_folder.h"
#include "state/dialogs.h"
#include "state/my_home_page_state.h"
#include "state/self_update_model.h"
#include "state/stored_file_name.h"
#include "state/update_folder.h"
#include "text/localized_texts.h"

#include <QFileInfo>
#include <QPointer>

namespace torvane {

namespace {

// What the dialog says of a failure: the lost connection, or the failure's own text.
QString statusFor(const std::exception_ptr& error, Language language) {
    return errorIsNetworkError(error) ? texts::connectionLost.get(language)
                                      : errorText(error, language);
}

} // namespace

QString MyHomePageState::temporaryFolder() const {
    return m_settings.temporaryFolder.isEmpty() ? temporaryFolderPath()
                                                : m_settings.temporaryFolder;
}

void MyHomePageState::removeLeftoverUpdateFolders() const {
    UpdateFolder::removeLeftovers(temporaryFolder());
}

QCoro::Task<> MyHomePageState::watchSelfUpdate(std::shared_ptr<SingleDownload> download,
                                               std::shared_ptr<SelfUpdateModel> model,
                                               QUrl signatureUrl,
                                               std::shared_ptr<QByteArray> verifiedSignature,
                                               std::shared_ptr<UpdateFolder> folder) {
    // The run's folder stays until the watch is over too.
    Q_UNUSED(folder);
    // The transfer may end after the state is gone (a command that returned once the start had
    // failed): the watch then ends without a word.
    const QPointer<MyHomePageState> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<> transfer = download->completion();
        co_await transfer;
        if (!self) {
            co_return;
        }
        // The setup is started only when the maker's signature says it is theirs.
        QCoro::Task<QString> fetching = m_httpClient.getText(signatureUrl);
        const QString signature = co_await fetching;
        if (!self) {
            co_return;
        }
        verifyMinisignSignature(download->filePath(), signature.toUtf8(),
                                m_settings.updatePublicKey,
                                QFileInfo(download->filePath()).fileName());
        *verifiedSignature = signature.toUtf8();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        logger.warning(QStringLiteral("Self-update failed: ") + errorText(failure));
        model->setDownloadFailed(true);
        model->setStatusText(statusFor(failure, language));
    }
    model->setDownloadFinished(true);
}

QCoro::Task<> MyHomePageState::startVerifiedSetup(QString setupFilePath, QString folder,
                                                  QByteArray signature) {
    // Held closed to writers and deleters, checked again, then started: what starts is what was
    // checked, whatever happened to the file while the user made up their mind.
    HeldFile held;
    if (!held.open(setupFilePath)) {
        throw FileSystemError(texts::cannotOpenFile, setupFilePath, held.errorString());
    }
    verifyMinisignSignature(setupFilePath, signature, m_settings.updatePublicKey,
                            QFileInfo(setupFilePath).fileName());
    QCoro::Task<> starting =
        m_runner.run(QStringLiteral("start \"\" \"%1\"").arg(setupFilePath), folder);
    co_await starting;
}

QCoro::Task<> MyHomePageState::selfUpdate() {
    const QPointer<MyHomePageState> self(this);
    const QUrl url = indexUrl(catalogueLink, updateSetupName.value_or(QString()));
    const QString fileName = updateSetupName.value_or(QString()).section(u'/', -1);
    // Private to this run: nothing else writes there, and nothing of another run is touched.
    const auto folder = std::make_shared<UpdateFolder>(temporaryFolder());
    const QString setupFilePath = folder->filePath(fileName);
    auto model = std::make_shared<SelfUpdateModel>();
    auto signature = std::make_shared<QByteArray>();
    std::shared_ptr<SingleDownload> setupDownload;

    std::exception_ptr startFailure;
    try {
        if (!folder->isValid()) {
            throw FileSystemError(folder->errorString(), folder->frenchErrorString());
        }
        checkStoredFileName(fileName);
        if (!url.isValid()) {
            throw FormatError(texts::invalidAddress, url.toString(), url.errorString());
        }
        setupDownload = std::make_shared<SingleDownload>(
            m_network, [model](double fraction) { model->reportProgress(fraction); }, setupFilePath,
            url, m_settings.network);
        watchSelfUpdate(setupDownload, model,
                        indexUrl(catalogueLink,
                                 updateSetupName.value_or(QString()) + QStringLiteral(".minisig")),
                        signature, folder);
        QCoro::Task<> starting = setupDownload->start();
        co_await starting;
    } catch (const std::exception&) {
        startFailure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (startFailure) {
        printConsoleLine(errorText(startFailure));
        model->setDownloadFailed(true);
        model->setStatusText(statusFor(startFailure, language));
        model->setDownloadFinished(true);
    }

    for (;;) {
        QCoro::Task<SelfUpdateAnswer> showing = m_dialogs.showSelfUpdate(*model);
        const SelfUpdateAnswer answer = co_await showing;
        if (!self) {
            co_return;
        }
        if (answer == SelfUpdateAnswer::Declined) {
            // The checked setup stays where it is; a later start of Torvane removes it.
            folder->keep();
            co_return;
        }
        if (answer != SelfUpdateAnswer::Confirmed || !model->canInstall()) {
            // Nobody can confirm any more: a transfer still under way stops, and the run's
            // folder goes with it.
            if (setupDownload) {
                setupDownload->cancel();
            }
            co_return;
        }
        std::exception_ptr failure;
        try {
            QCoro::Task<> starting = startVerifiedSetup(setupFilePath, folder->path(), *signature);
            co_await starting;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (!failure) {
            folder->keep();
            Q_EMIT closeRequested();
            co_return;
        }
        // The window stays, and the dialog says why nothing started.
        logger.warning(QStringLiteral("Self-update failed: ") + errorText(failure));
        model->setDownloadFailed(true);
        model->setStatusText(statusFor(failure, language));
    }
}

} // namespace torvane
