#include "state/refresh_failure.h"

#include "logging/logger.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "state/connectivity_advice.h"
#include "state/dialogs.h"
#include "text/localized_texts.h"

namespace torvane {

QCoro::Task<> reportRefreshFailure(Dialogs& dialogs, const Logger& logger,
                                   std::exception_ptr failure, Language language, QUrl indexLink) {
    logger.warning(QStringLiteral("Error while refreshing: ") + errorText(failure));
    if (errorIsNetworkError(failure)) {
        QCoro::Task<> shown = dialogs.showConnectivity(
            localized(texts::errorWhileRefreshing), connectivityAdvice(failure, indexLink),
            [failure](Language shownIn) { return errorText(failure, shownIn); });
        co_await shown;
    } else {
        QCoro::Task<> shown = dialogs.showRefreshError(errorText(failure, language));
        co_await shown;
    }
}

} // namespace torvane
