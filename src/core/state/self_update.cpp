#include "download/minisign_signature.h"
#include "download/single_download.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "platform/command_runner.h"
#include "platform/temporary_folder.h"
#include "state/dialogs.h"
#include "state/my_home_page_state.h"
#include "state/self_update_model.h"
#include "state/stored_file_name.h"
#include "text/localized_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>

namespace torvane {

namespace {

// What the dialog says of a failure: the lost connection, or the failure's own text.
QString statusFor(const std::exception_ptr& error, Language language) {
    return errorIsNetworkError(error) ? texts::connectionLost.get(language) : errorText(error);
}

} // namespace

QCoro::Task<> MyHomePageState::watchSelfUpdate(std::shared_ptr<SingleDownload> download,
                                               std::shared_ptr<SelfUpdateModel> model,
                                               QString signatureAddress) {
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
        QCoro::Task<QString> fetching = m_httpClient.getText(QUrl(signatureAddress));
        const QString signature = co_await fetching;
        if (!self) {
            co_return;
        }
        verifyMinisignSignature(download->filePath(), signature.toUtf8(),
                                m_settings.updatePublicKey,
                                QFileInfo(download->filePath()).fileName());
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        QFile::remove(download->filePath());
        logger.warning(QStringLiteral("Self-update failed: ") + errorText(failure));
        model->setDownloadFailed(true);
        model->setStatusText(statusFor(failure, language));
    }
    model->setDownloadFinished(true);
}

QCoro::Task<> MyHomePageState::selfUpdate() {
    const QString setupAddress = indexLink + updateSetupName.value_or(QString());
    const QString fileName = setupAddress.section(u'/', -1);
    const QString folder =
        m_settings.temporaryFolder.isEmpty() ? temporaryFolderPath() : m_settings.temporaryFolder;
    const QString setupFilePath = folder + u'/' + fileName;
    auto model = std::make_shared<SelfUpdateModel>();
    std::shared_ptr<SingleDownload> setupDownload;

    std::exception_ptr startFailure;
    try {
        checkStoredFileName(fileName);
        const QUrl url(setupAddress);
        if (!url.isValid()) {
            throw FormatError(QStringLiteral("Invalid address %1").arg(setupAddress));
        }
        setupDownload = std::make_shared<SingleDownload>(
            m_network, [model](double fraction) { model->reportProgress(fraction); }, setupFilePath,
            url, m_settings.network);
        watchSelfUpdate(setupDownload, model, setupAddress + QStringLiteral(".minisig"));
        QCoro::Task<> starting = setupDownload->start();
        co_await starting;
    } catch (const std::exception&) {
        startFailure = std::current_exception();
    }
    if (startFailure) {
        const QByteArray line = errorText(startFailure).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fflush(stdout);
        model->setStatusText(statusFor(startFailure, language));
    }

    QCoro::Task<SelfUpdateAnswer> showing = m_dialogs.showSelfUpdate(*model);
    const SelfUpdateAnswer answer = co_await showing;
    switch (answer) {
    case SelfUpdateAnswer::Cancelled:
        if (!model->downloadFailed() && setupDownload) {
            setupDownload->cancel();
        }
        break;
    case SelfUpdateAnswer::Declined:
        if (setupDownload) {
            setupDownload->cancel();
        }
        break;
    case SelfUpdateAnswer::Confirmed:
        if (model->canInstall()) {
            m_runner.run(QStringLiteral("start \"\" \"%1\"").arg(setupFilePath), folder);
            Q_EMIT closeRequested();
        }
        break;
    case SelfUpdateAnswer::Dismissed:
        break;
    }
}

} // namespace torvane
