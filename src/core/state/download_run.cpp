#include "catalogue/link_escapes.h"
#include "catalogue/software.h"
#include "download/cancel_exception.h"
#include "download/part_file.h"
#include "download/single_download.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "platform/folder_problem.h"
#include "state/connectivity_advice.h"
#include "state/dialogs.h"
#include "state/folder_problem_text.h"
#include "state/my_home_page_state.h"
#include "state/stored_file_name.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace torvane {

namespace {

const StorageError* storageErrorOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const StorageError& e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}

// Why a setup the batch had not stored when `stop` stopped it is not downloaded: the folder's
// problem, or the server at `address` gone.
Text leftOutReason(const std::exception_ptr& stop, const QUrl& address) {
    if (const StorageError* storage = storageErrorOf(stop)) {
        return [problem = storage->problem(), folder = storage->folder()](Language language) {
            return folderProblemText(problem, folder, language);
        };
    }
    return [server = serverName(address)](Language language) {
        return texts::serverNoLongerReached.get(language).arg(server);
    };
}

} // namespace

// Every coroutine of the run checks, after each wait, that its state still exists: the state may
// go (the window closed) while a request or a dialog is awaited.
QCoro::Task<> MyHomePageState::download() {
    const QPointer<MyHomePageState> self(this);
    pendingDownloads = 0;
    bool folderReady = false;
    std::exception_ptr folderFailure;
    try {
        folderReady = co_await createDownloadDirectory();
    } catch (const std::exception&) {
        folderFailure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (folderFailure) {
        QCoro::Task<> shown = showErrorDetailsDialog(
            localized(texts::error), texts::errorWhileDownloadFolderCreation, folderFailure);
        co_await shown;
        if (self) {
            Q_EMIT downloadRunEnded();
        }
        co_return;
    }
    if (!folderReady) {
        QCoro::Task<> shown = showSimpleErrorDialog(
            localized(texts::downloadCancelled), localized(texts::downloadCancelledSelectFolder));
        co_await shown;
        if (self) {
            Q_EMIT downloadRunEnded();
        }
        co_return;
    }

    // What a killed run left behind goes before this one writes beside it.
    PartFile::removeAbandoned(*downloadDirectory);
    m_batchStop = nullptr;

    // Every software of the batch is counted and marked before any of them starts: one that fails
    // before its first wait (a name that cannot be stored) ends at once, and the batch must not
    // look over when it does.
    const QStringList activePacks = getActivatedPacks();
    // A software the choices ask for whose setup the index does not offer is not downloaded
    // either: the end of the batch says so, with why.
    for (const std::shared_ptr<Software>& software : softwares) {
        if (software->indexPath || !softwareIsChosen(*software, activePacks)) {
            continue;
        }
        Text reason = software->notOfferedReason ? software->notOfferedReason
                                                 : localized(texts::notFoundOnIndex);
        logger.warning(software->name + QStringLiteral(" could not be downloaded. Error: ") +
                       reason(Language::English));
        Q_EMIT softwareFailed(software->name, reason(language));
        failedDownloads.append({software->name, std::move(reason)});
    }
    StoredNameClaims storedNames;
    QList<std::pair<std::shared_ptr<Software>, std::exception_ptr>> batch;
    for (const std::shared_ptr<Software>& software : softwares) {
        if (!softwareShouldBeDownloaded(*software, activePacks)) {
            continue;
        }
        logger.info(QStringLiteral("Beggining of downloading ") + software->toString());
        software->progress.setValue(0.0);
        software->status = DownloadStatus::InProgress;
        software->failureReason = nullptr;
        software->resumption = 0;
        pendingDownloads += 1;
        std::exception_ptr refusal;
        try {
            storedNames.claim(storedFileName(*software->indexPath), software->name);
        } catch (const std::exception&) {
            refusal = std::current_exception();
        }
        batch.append({software, refusal});
    }
    for (const auto& [software, refusal] : batch) {
        runSoftwareDownload(software, refusal);
    }
    setState([] {});
    recomputeDownloadProgress();
    if (batch.isEmpty()) {
        if (!failedDownloads.isEmpty()) {
            QCoro::Task<> shown = showDownloadEndDialog();
            co_await shown;
            if (!self) {
                co_return;
            }
        }
        Q_EMIT downloadRunEnded();
    }
}

QCoro::Task<> MyHomePageState::runSoftwareDownload(std::shared_ptr<Software> software,
                                                   std::exception_ptr refusal) {
    const QPointer<MyHomePageState> self(this);
    std::exception_ptr failure = refusal;
    if (!failure) {
        try {
            QCoro::Task<> transfer = downloadSoftware(software);
            co_await transfer;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
    }

    software->resumption = 0;
    if (!failure) {
        logger.info(QStringLiteral("Successfully downloaded ") + software->toString());
        software->status = DownloadStatus::Ended;
        software->storedAt = storedPath(*software);
        software->progress.setValue(1.0);
        succeededDownloads.append(software->name);
    } else {
        QCoro::Task<> handling = handleFailure(software, failure);
        co_await handling;
        if (!self) {
            co_return;
        }
    }

    pendingDownloads -= 1;
    logger.info(QStringLiteral("End of downloading ") + software->toString());
    const bool batchEnded = pendingDownloads == 0;
    if (batchEnded) {
        co_await showDownloadEndDialog();
        if (!self) {
            co_return;
        }
    }
    setState([] {});
    if (batchEnded) {
        Q_EMIT downloadRunEnded();
    }
}

QCoro::Task<> MyHomePageState::downloadSoftware(std::shared_ptr<Software> software) {
    const QUrl url = setupUrl(*software);
    if (!url.isValid()) {
        throw FormatError(texts::invalidAddress, url.toString(), url.errorString());
    }

    const QPointer<MyHomePageState> self(this);
    auto lastReported = std::make_shared<double>(0.0);
    const auto onProgress = [self, software, lastReported](double fraction) {
        // Bytes flow again after a resumption: the row says so no more.
        if (self && software->resumption != 0) {
            software->resumption = 0;
            self->setState([] {});
        }
        // Forward by whole hundredths, or back to where a transfer that starts over is.
        if (self &&
            (fraction > *lastReported + 0.01 || (fraction >= 0 && fraction < *lastReported))) {
            *lastReported = fraction;
            software->progress.setValue(fraction);
            self->recomputeDownloadProgress();
        }
    };
    auto job = std::make_shared<SingleDownload>(m_network, onProgress, storedPath(*software), url,
                                                m_settings.network);
    if (software->sha256) {
        job->setExpectedSha256(*software->sha256);
    }
    connect(job.get(), &SingleDownload::resuming, this, [this, software](int attempt) {
        setState([&software, attempt] { software->resumption = attempt; });
    });
    // Until the manager holds it, the job is cancelled through the batch's list.
    std::erase_if(m_batchJobs,
                  [](const std::weak_ptr<SingleDownload>& held) { return held.expired(); });
    m_batchJobs.push_back(job);
    const qint64 length = co_await job->retrieveLength();
    if (!self) {
        co_return;
    }
    // A server that announces no length leaves the length unknown, not negative.
    software->fileLength = length >= 0 ? std::optional<qint64>(length) : std::nullopt;
    downloadManager.addDownload(job);
    co_await job->completion();
    if (!self) {
        co_return;
    }
    logger.info(software->toString() + QStringLiteral(" has ended downloading."));
}

QCoro::Task<> MyHomePageState::handleFailure(std::shared_ptr<Software> software,
                                             std::exception_ptr error) {
    const QPointer<MyHomePageState> self(this);
    bool cancelled = false;
    bool folderTakesNoFile = false;
    try {
        std::rethrow_exception(error);
    } catch (const CancelException&) {
        cancelled = true;
    } catch (const StorageError&) {
        folderTakesNoFile = true;
    } catch (...) {
    }

    // A stopped batch cancels what it had not stored: those are not downloaded for the reason
    // that stopped it, not by the user.
    if (cancelled && m_batchStop) {
        const Text reason = leftOutReason(m_batchStop, setupUrl(*software));
        logger.warning(software->name + QStringLiteral(" could not be downloaded. Error: ") +
                       reason(Language::English));
        // Not downloaded, as a failed one: its row looks failed too.
        software->status = DownloadStatus::Error;
        software->progress.setValue(0.0);
        software->failureReason = reason;
        setState([] {});
        failedDownloads.append({software->name, software->failureReason});
        Q_EMIT softwareFailed(software->name, reason(language));
        co_return;
    }

    if (cancelled) {
        logger.severe(software->name +
                      QStringLiteral(" could not be downloaded. Cancelled by user."));
        software->status = DownloadStatus::NotStarted;
        software->progress.setValue(0.0);
    } else {
        const QString text = errorText(error);
        logger.warning(software->name + QStringLiteral(" could not be downloaded. Error: ") + text);
        software->status = DownloadStatus::Error;
        software->failureReason = [error](Language shownIn) {
            return errorText(error, shownIn);
        };
        // The row says why and the batch goes on; the end of the batch gathers the reasons. Only
        // a folder that takes no more setups, or a server that accepts no more connections,
        // stops the batch, and says so at once, once: every setup after would fail the same way.
        if ((folderTakesNoFile || errorMeansServerGone(error)) && !m_batchStop) {
            m_batchStop = error;
            cancelBatchJobs();
            downloadManager.abortAll();
            QCoro::Task<> shown = showBatchStoppedDialog(error, setupUrl(*software));
            co_await shown;
            if (!self) {
                co_return;
            }
        }
    }
    setState([] {});
    if (cancelled) {
        cancelledDownloads.append(software->name);
    } else {
        failedDownloads.append({software->name, software->failureReason});
    }
    Q_EMIT softwareFailed(software->name, cancelled ? texts::cancelledByUser.get(language)
                                                    : errorText(error, language));
}

bool MyHomePageState::softwareIsChosen(const Software& software, const QStringList& activePacks) {
    return !software.manuallyUnselected &&
           (software.manuallySelected || software.isIncludedIntoAny(activePacks));
}

bool MyHomePageState::softwareShouldBeDownloaded(const Software& software,
                                                 const QStringList& activePacks) const {
    if (!software.indexPath || !softwareIsChosen(software, activePacks)) {
        return false;
    }
    const QString path = storedPath(software);
    return software.status != DownloadStatus::Ended || software.storedAt != path ||
           !QFileInfo::exists(path);
}

QString MyHomePageState::storedPath(const Software& software) const {
    return downloadDirectory.value_or(QString()) +
           storedFileName(software.indexPath.value_or(QString()));
}

QUrl MyHomePageState::setupUrl(const Software& software) const {
    return indexUrl(catalogueLink, software.indexPath.value_or(QString()));
}

QCoro::Task<bool> MyHomePageState::createDownloadDirectory() {
    const QPointer<MyHomePageState> self(this);
    logger.info(QStringLiteral("Downloads will be into '") + downloadDirectory.value_or(QString()) +
                QLatin1Char('\''));
    if (downloadDirectory) {
        // Not recursive: the parent must exist. A folder where no file can be written is no
        // better than a missing one: asked once here rather than failing every setup in turn.
        if (!QDir(*downloadDirectory).exists()) {
            QDir().mkdir(*downloadDirectory);
        }
        const std::optional<FolderProblem> problem = folderProblem(*downloadDirectory);
        if (!problem) {
            co_return true;
        }
        // The user learns what is wrong with this folder before being asked for another.
        Text text = [problem = *problem, folder = *downloadDirectory](Language language) {
            return folderProblemText(problem, folder, language) + QLatin1Char('\n') +
                   texts::chooseAnotherFolder.get(language);
        };
        QCoro::Task<> shown =
            showSimpleErrorDialog(localized(texts::downloadFolderUnusable), std::move(text));
        co_await shown;
        if (!self) {
            co_return false;
        }
    }
    const std::optional<QString> previous = downloadDirectory;
    co_await saveDirectorySelection();
    if (!self) {
        co_return false;
    }
    if (downloadDirectory != previous) {
        // The new folder is checked in its turn, so a batch never starts into a missing folder.
        co_return co_await createDownloadDirectory();
    }
    co_return false;
}

QCoro::Task<> MyHomePageState::saveDirectorySelection() {
    const QPointer<MyHomePageState> self(this);
    const std::optional<QString> chosen = co_await m_dialogs.chooseFolder();
    if (!self || !chosen) {
        co_return;
    }
    QString folder = *chosen;
    folder.replace(u'\\', u'/');
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    downloadDirectory = folder;
}

QCoro::Task<> MyHomePageState::showBatchStoppedDialog(std::exception_ptr error, QUrl address) {
    if (const StorageError* stop = storageErrorOf(error)) {
        Text text = [problem = stop->problem(), folder = stop->folder(), error](Language language) {
            return folderProblemText(problem, folder, language) + QLatin1Char('\n') +
                   errorText(error, language) + QLatin1Char('\n') +
                   texts::setupsLeftOut.get(language);
        };
        QCoro::Task<> shown =
            showSimpleErrorDialog(localized(texts::downloadsStopped), std::move(text));
        co_await shown;
        co_return;
    }
    Text advice = [connectivity = connectivityAdvice(error, address)](Language language) {
        return connectivity(language) + QLatin1Char('\n') + texts::setupsLeftOut.get(language);
    };
    QCoro::Task<> shown = m_dialogs.showConnectivity(
        localized(texts::downloadsStopped), std::move(advice),
        [error](Language language) { return errorText(error, language); });
    co_await shown;
}

QCoro::Task<> MyHomePageState::changeDownloadDirectory() {
    const QPointer<MyHomePageState> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<> choosing = saveDirectorySelection();
        co_await choosing;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self || !failure) {
        co_return;
    }
    QCoro::Task<> shown = showErrorDetailsDialog(localized(texts::error),
                                                 texts::errorWhileDownloadFolderCreation, failure);
    co_await shown;
}

void MyHomePageState::recomputeDownloadProgress() {
    double total = 0;
    double done = 0;
    for (const auto& software : softwares) {
        if (const std::optional<double> progress = software->progress.value()) {
            const double length = static_cast<double>(software->fileLength.value_or(0));
            total += length;
            done += length * *progress;
        }
    }
    if (total == 0) {
        progressNotifier.setValue(std::nullopt);
        return;
    }
    const double ratio = done / total;
    const std::optional<double> shown = progressNotifier.value();
    if (!shown || std::abs(ratio - *shown) >= 0.001) {
        progressNotifier.setValue(ratio);
    }
}

void MyHomePageState::cancel() {
    recentConnectionError.setError(false);
    cancelBatchJobs();
    downloadManager.abortAll();
    setState([this] { progressNotifier.setValue(0.0); });
}

// Every request of the batch stops at once, a length probe or a request still waiting for its
// answer included.
void MyHomePageState::cancelBatchJobs() {
    std::vector<std::weak_ptr<SingleDownload>> jobs;
    jobs.swap(m_batchJobs);
    for (const std::weak_ptr<SingleDownload>& held : jobs) {
        if (const std::shared_ptr<SingleDownload> job = held.lock()) {
            job->cancel();
        }
    }
}

} // namespace torvane
