#include "state/dialogs.h"
#include "state/my_home_page_state.h"

#include <QPointer>

namespace torvane {

QCoro::Task<> MyHomePageState::showDownloadEndDialog() {
    const QPointer<MyHomePageState> self(this);
    QCoro::Task<> shown =
        m_dialogs.showDownloadEnd(succeededDownloads, failedDownloads, cancelledDownloads);
    co_await shown;
    if (!self) {
        co_return;
    }
    failedDownloads.clear();
    succeededDownloads.clear();
    cancelledDownloads.clear();
}

} // namespace torvane
