#include "download/part_file.h"
#include "net/errors.h"
#include "platform/command_runner.h"
#include "state/my_home_page_state.h"
#include "text/localized_texts.h"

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
        throw FileSystemError(
            QStringLiteral("Cannot read %1: %2").arg(scriptAsset, asset.errorString()));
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
        throw FileSystemError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
}

} // namespace

QCoro::Task<> MyHomePageState::installAll() {
    // The state may go (the window closed) while the folder picker is open.
    const QPointer<MyHomePageState> self(this);
    std::exception_ptr folderFailure;
    try {
        co_await createDownloadDirectory();
    } catch (const std::exception&) {
        folderFailure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (folderFailure) {
        QCoro::Task<> shown =
            showErrorDetailsDialog(verbatim(QStringLiteral("Erreur")),
                                   texts::errorWhileDownloadFolderCreation, folderFailure);
        co_await shown;
        co_return;
    }

    const QByteArray script = loadScriptAsset();
    std::exception_ptr copyFailure;
    try {
        if (!downloadDirectory) {
            throw FileSystemError(QStringLiteral("No download folder has been chosen"));
        }
        writeWholeFile(*downloadDirectory + QStringLiteral("install_all.bat"), script);
    } catch (const std::exception&) {
        copyFailure = std::current_exception();
    }
    if (copyFailure) {
        QCoro::Task<> shown = showErrorDetailsDialog(
            localized(texts::error), texts::errorWhileInstallationCopy, copyFailure);
        co_await shown;
        co_return;
    }

    QCoro::Task<> started =
        m_runner.run(QStringLiteral("    start install_all.bat\n    exit"), *downloadDirectory);
    co_await started;
}

} // namespace torvane
