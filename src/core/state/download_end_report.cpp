#include "state/dialogs.h"
#include "state/my_home_page_state.h"

namespace torvane {

QCoro::Task<> MyHomePageState::showDownloadEndDialog() {
    QCoro::Task<> shown = m_dialogs.showDownloadEnd(succeededDownloads, failedDownloads);
    co_await shown;
    failedDownloads.clear();
    succeededDownloads.clear();
}

} // namespace torvane
