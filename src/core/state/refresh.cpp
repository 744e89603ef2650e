#include "catalogue/catalogue_reader.h"
#include "state/my_home_page_state.h"
#include "state/refresh_failure.h"

#include <QPointer>

namespace torvane {

QCoro::Task<> MyHomePageState::refresh() {
    // Destroyed meanwhile, the state aborts the refresh's requests; what they resume finds it gone.
    const QPointer<MyHomePageState> self(this);
    setState([this] {
        isRefreshing = true;
        packs.clear();
        softwares.clear();
    });

    std::exception_ptr failure;
    try {
        const QString asked = indexLink;
        QCoro::Task<Catalogue> reading =
            readCatalogue(m_httpClient, asked, logger, m_settings.crawl);
        Catalogue catalogue = co_await reading;
        if (!self) {
            co_return;
        }
        m_refreshedIndexLink = asked;
        m_refreshedCatalogueLink = catalogue.indexLink;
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

    if (!self) {
        co_return;
    }
    if (failure) {
        QCoro::Task<> shown = reportRefreshFailure(m_dialogs, logger, failure, language);
        co_await shown;
        if (!self) {
            co_return;
        }
    }
    setState([this] { isRefreshing = false; });
}

QString MyHomePageState::catalogueLink() const {
    return indexLink == m_refreshedIndexLink ? m_refreshedCatalogueLink : indexLink;
}

} // namespace torvane
