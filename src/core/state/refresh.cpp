#include "catalogue/catalogue_reader.h"
#include "net/errors.h"
#include "net/network_error.h"
#include "state/dialogs.h"
#include "state/my_home_page_state.h"
#include "text/localized_texts.h"

namespace torvane {

QCoro::Task<> MyHomePageState::refresh() {
    setState([this] {
        isRefreshing = true;
        packs.clear();
        softwares.clear();
    });

    std::exception_ptr failure;
    try {
        QCoro::Task<Catalogue> reading =
            readCatalogue(m_httpClient, indexLink, logger, m_settings.crawl);
        Catalogue catalogue = co_await reading;
        if (catalogue.packsFile.packNames) {
            packActivations = QList<bool>(catalogue.packsFile.packNames->size(), false);
        }
        softwares = std::move(catalogue.packsFile.softwares);
        packs = catalogue.packs;
        if (catalogue.update.setupFamilyFound) {
            updateSetupName = catalogue.update.updateSetupName;
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }

    if (failure) {
        const QString text = errorText(failure);
        logger.warning(QStringLiteral("Error while refreshing: ") + text);
        if (errorIsNetworkError(failure)) {
            QCoro::Task<> shown =
                m_dialogs.showConnectivity(localized(texts::errorWhileRefreshing), text);
            co_await shown;
        } else {
            QCoro::Task<> shown = m_dialogs.showRefreshError(text);
            co_await shown;
        }
    }
    setState([this] { isRefreshing = false; });
}

} // namespace torvane
