#include "state/dialogs.h"
#include "state/index_link_validation.h"
#include "state/my_home_page_state.h"

#include <QPointer>

namespace torvane {

QCoro::Task<> MyHomePageState::showIndexLinkSelectionDialog() {
    const QPointer<MyHomePageState> self(this);
    QCoro::Task<std::optional<QString>> choosing = m_dialogs.chooseIndexLink(indexLink);
    const std::optional<QString> chosen = co_await choosing;
    if (!self) {
        co_return;
    }
    const QString previous = indexLink;
    if (chosen && !indexLinkProblem(*chosen)) {
        indexLink = withFinalSlash(*chosen);
    }
    logger.info(QStringLiteral("indexLink is now: ") + indexLink);
    if (indexLink != previous) {
        QCoro::Task<> refreshing = refresh();
        co_await refreshing;
    }
}

QCoro::Task<> MyHomePageState::showAboutDialog() {
    QCoro::Task<> shown = m_dialogs.showAbout();
    co_await shown;
}

} // namespace torvane
