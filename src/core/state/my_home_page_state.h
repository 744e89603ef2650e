#pragma once

#include "catalogue/observable_number.h"
#include "catalogue/packs_file.h"
#include "download/download_manager.h"
#include "download/recent_connection_error.h"
#include "logging/logger.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "state/home_page_settings.h"
#include "state/not_downloaded.h"
#include "text/language.h"
#include "text/text.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace torvane {

class CommandRunner;
class Dialogs;
class SelfUpdateModel;
class SingleDownload;
class Software;
class UpdateFolder;

// The application's model: the index link, the download folder, the catalogue, the user's
// selection and the bookkeeping of a download batch, with the flows that change them (one source
// file per flow). Screens read the fields and rebuild on changed(); every dialog goes through
// the Dialogs port. Everything happens on the event loop's thread.
class MyHomePageState : public QObject {
    Q_OBJECT
public:
    MyHomePageState(HttpClient& network, Dialogs& dialogs, CommandRunner& runner,
                    HomePageSettings settings = {});
    ~MyHomePageState() override;

    // Picks the default download folder and starts the first refresh without waiting for it.
    void initState();
    // The download folder of a new start: "Setups/" in the last of the candidate folders that
    // exists, or none.
    void chooseDefaultDownloadDirectory();

    // Applies a change the screen must show, then announces it.
    void setState(const std::function<void()>& change);

    // The language the flows write their texts in (the window's, or the system's).
    Language language = systemLanguage();

    // Fields, in the order they are declared for the screens and the flows.
    QString indexLink;
    std::optional<QString> downloadDirectory;
    SoftwareList softwares;
    QStringList packs;
    QString searchText;
    QList<bool> packActivations;
    double pendingDownloads = 0;
    bool isRefreshing = false;
    // The listing pages the refresh under way has read so far (refreshProgressed() tells each).
    int refreshPagesRead = 0;
    // Why the last refresh could not read the index, while the catalogue it left is empty.
    Text refreshFailure;
    // The software of the batch that could not be downloaded, with why: failed, left out by a
    // folder that took no more setups, or chosen although the index does not offer its setup.
    NotDownloadedList failedDownloads;
    QStringList succeededDownloads;
    // The software of the batch the user cancelled, apart from those that failed.
    QStringList cancelledDownloads;
    RecentConnectionError recentConnectionError;
    ObservableNumber progressNotifier{0.0};
    DownloadManager downloadManager;
    const Logger logger{QStringLiteral("Torvane")};
    std::optional<QString> updateSetupName;
    // The address the catalogue on screen was read from, where its index link's page led (it may
    // redirect): its setups and its update are fetched from there, whatever indexLink has become
    // since.
    QString catalogueLink;

    // Refresh: reads the catalogue again from the index.
    QCoro::Task<> refresh();

    // Download run.
    QCoro::Task<> download();
    void cancel();
    bool softwareShouldBeDownloaded(const Software& software, const QStringList& activePacks) const;
    // Whether the user's choices (a pack switched on, the software's own switch) ask for the
    // software, whether or not the index offers its setup.
    static bool softwareIsChosen(const Software& software, const QStringList& activePacks);
    QStringList getActivatedPacks() const;
    QCoro::Task<bool> createDownloadDirectory();
    QCoro::Task<> saveDirectorySelection();
    // The folder action: lets the user choose the download folder, and says why when the picker
    // fails.
    QCoro::Task<> changeDownloadDirectory();
    // Where a software's setup is stored: the download folder, its index path with "/" as "__".
    QString storedPath(const Software& software) const;
    // Where a software's setup is on the index.
    QUrl setupUrl(const Software& software) const;

    // Copies the install script into the download folder and starts it there; with `timeLimit`,
    // the program waits that many seconds for a setup instead of its default; with `reinstall`,
    // it installs every setup, whatever the PC already has of it.
    QCoro::Task<> installAll(std::optional<int> timeLimit = std::nullopt, bool reinstall = false);
    // The first part of installAll(): the script, its program and its kit copied into the
    // download folder; false when they could not be (the error dialog has been closed).
    QCoro::Task<bool> copyInstallScript();

    // Downloads, checks and starts the newer setup of the application.
    QCoro::Task<> selfUpdate();
    // Whether the build can check an update's signature, without which no update is started.
    bool canInstallUpdates() const { return !m_settings.updatePublicKey.isEmpty(); }
    // Removes what earlier self-updates left in the temporary folder: the folders their setups
    // were started from, once those runs are over.
    void removeLeftoverUpdateFolders() const;

    // Lets the user type another index link; a new one is read at once, so that the catalogue on
    // screen is always the one of the link shown.
    QCoro::Task<> showIndexLinkSelectionDialog();
    QCoro::Task<> showAboutDialog();

    // Error dialogs shared by the flows.
    QCoro::Task<> showSimpleErrorDialog(Text title, Text text);
    // The simple error dialog whose text is `message` directly followed by the error's text.
    QCoro::Task<> showErrorDetailsDialog(Text title, const LocalizedText& message,
                                         std::exception_ptr error);
    QCoro::Task<> showSoftwareErrorDialog(const Software& software, std::exception_ptr error);
    QCoro::Task<> showDownloadEndDialog();

Q_SIGNALS:
    // The fields changed: rebuild the screen.
    void changed();
    // The self-update has started the new setup: close the window, which ends the application.
    void closeRequested();
    // A software of the batch was not downloaded, and why, in `language` (cancelledByUser when
    // cancelled).
    void softwareFailed(const QString& name, const QString& reason);
    // The refresh under way has read one more listing page (refreshPagesRead).
    void refreshProgressed();
    // The run started by download() is over, once: every software it queued has been handled and
    // the end dialog closed, or it queued none.
    void downloadRunEnded();

private:
    QCoro::Task<> downloadSoftware(std::shared_ptr<Software> software);
    // Downloads one software of the batch and handles its outcome; `refusal` fails it at once.
    QCoro::Task<> runSoftwareDownload(std::shared_ptr<Software> software,
                                      std::exception_ptr refusal);
    QCoro::Task<> handleFailure(std::shared_ptr<Software> software, std::exception_ptr error);
    // `error` stopped the batch: a StorageError, or a server gone (errorMeansServerGone) while
    // fetching from `address`.
    QCoro::Task<> showBatchStoppedDialog(std::exception_ptr error, QUrl address);
    void recomputeDownloadProgress();
    void cancelBatchJobs();
    QCoro::Task<> watchSelfUpdate(std::shared_ptr<SingleDownload> download,
                                  std::shared_ptr<SelfUpdateModel> model, QUrl signatureUrl,
                                  std::shared_ptr<QByteArray> verifiedSignature,
                                  std::shared_ptr<UpdateFolder> folder);
    QCoro::Task<> startVerifiedSetup(QString setupFilePath, QString folder, QByteArray signature);
    // Where the self-update makes its folders.
    QString temporaryFolder() const;

    HttpClient& m_network;
    Dialogs& m_dialogs;
    CommandRunner& m_runner;
    HomePageSettings m_settings;
    IndexClient m_httpClient;
    // The index link the catalogue on screen was read from, as it was typed.
    QString m_catalogueIndexLink;
    // The jobs of the batches under way, so that a cancel reaches those still asking for their
    // length as well as those the download manager holds.
    std::vector<std::weak_ptr<SingleDownload>> m_batchJobs;
    // Whether the log has said that updates are not offered for want of a key.
    bool m_toldNoUpdateKey = false;
    // What stopped the batch under way, if anything did: a folder that takes no more setups
    // (StorageError) or a server that accepts no more connections.
    std::exception_ptr m_batchStop;
};

} // namespace torvane
