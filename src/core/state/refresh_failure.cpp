#include "state/refresh_failure.h"

#include "logging/logger.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "state/dialogs.h"
#include "text/localized_texts.h"

namespace torvane {

QCoro::Task<> reportRefreshFailure(Dialogs& dialogs, const Logger& logger,
                                   std::exception_ptr failure, Language language) {
    logger.warning(QStringLiteral("Error while refreshing: ") + errorText(failure));
    const QString text = errorText(failure, language);
    if (errorIsNetworkError(failure)) {
        QCoro::Task<> shown =
            dialogs.showConnectivity(localized(texts::errorWhileRefreshing), text);
        co_await shown;
    } else {
        QCoro::Task<> shown = dialogs.showRefreshError(text);
        co_await shown;
    }
}

} // namespace torvane
