#include "state/my_home_page_state.h"

#include "catalogue/software.h"
#include "download/single_download.h"
#include "net/errors.h"
#include "state/dialogs.h"
#include "text/localized_texts.h"

#include <QDir>

namespace torvane {

MyHomePageState::MyHomePageState(HttpClient& network, Dialogs& dialogs, CommandRunner& runner,
                                 HomePageSettings settings)
    : indexLink(settings.indexLink)
    , catalogueLink(settings.indexLink)
    , m_network(network)
    , m_dialogs(dialogs)
    , m_runner(runner)
    , m_settings(std::move(settings))
    , m_httpClient(network, m_settings.network)
    , m_catalogueIndexLink(m_settings.indexLink) {}

MyHomePageState::~MyHomePageState() {
    // No request of a batch outlives the state; the run's coroutines, resumed later, find it gone.
    cancelBatchJobs();
}

void MyHomePageState::initState() {
    removeLeftoverUpdateFolders();
    chooseDefaultDownloadDirectory();
    refresh();
}

void MyHomePageState::chooseDefaultDownloadDirectory() {
    for (const QString& candidate : m_settings.downloadFolderCandidates) {
        if (QDir(candidate).exists()) {
            downloadDirectory = candidate + QStringLiteral("Setups/");
        }
    }
}

void MyHomePageState::setState(const std::function<void()>& change) {
    change();
    Q_EMIT changed();
}

QStringList MyHomePageState::getActivatedPacks() const {
    return torvane::getActivatedPacks(packs, packActivations);
}

QCoro::Task<> MyHomePageState::showSimpleErrorDialog(Text title, Text text) {
    QCoro::Task<> shown = m_dialogs.showSimpleError(std::move(title), std::move(text));
    co_await shown;
}

QCoro::Task<> MyHomePageState::showErrorDetailsDialog(Text title, const LocalizedText& message,
                                                      std::exception_ptr error) {
    Text text = [&message, error](Language language) {
        return message.get(language) + errorText(error, language);
    };
    QCoro::Task<> shown = m_dialogs.showSimpleError(std::move(title), std::move(text));
    co_await shown;
}

QCoro::Task<> MyHomePageState::showSoftwareErrorDialog(const Software& software,
                                                       std::exception_ptr error) {
    Text title = [name = software.name](Language language) {
        return texts::errorWhileDownloadingSoftware.filled(language, name);
    };
    Text text = [error](Language language) {
        return texts::error.get(language) + texts::colon.get(language) + errorText(error, language);
    };
    QCoro::Task<> shown = m_dialogs.showSimpleError(std::move(title), std::move(text));
    co_await shown;
}

} // namespace torvane
