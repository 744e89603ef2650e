#include "catalogue/catalogue_reader.h"
#include "catalogue/setup_rank.h"
#include "state/my_home_page_state.h"
#include "state/refresh_failure.h"

#include <QPointer>

namespace torvane {

QCoro::Task<> MyHomePageState::refresh() {
    // Destroyed meanwhile, the state aborts the refresh's requests; what they resume finds it gone.
    const QPointer<MyHomePageState> self(this);
    const QString link = indexLink;
    setState([this, &link] {
        isRefreshing = true;
        packs.clear();
        softwares.clear();
        // Another server's update is no update of this one.
        if (link != m_catalogueIndexLink) {
            updateSetupName.reset();
        }
        m_catalogueIndexLink = link;
        catalogueLink = link;
    });

    std::exception_ptr failure;
    try {
        QCoro::Task<Catalogue> reading =
            readCatalogue(m_httpClient, link, logger, m_settings.crawl, m_settings.indexPublicKey,
                          pcOf(m_settings.pcArchitecture, language));
        Catalogue catalogue = co_await reading;
        if (!self) {
            co_return;
        }
        catalogueLink = catalogue.indexLink;
        if (catalogue.packsFile.packNames) {
            packActivations = QList<bool>(catalogue.packsFile.packNames->size(), false);
        }
        softwares = std::move(catalogue.packsFile.softwares);
        packs = catalogue.packs;
        if (catalogue.update.setupFamilyFound) {
            updateSetupName = catalogue.update.updateSetupName;
        }
        if (updateSetupName && !canInstallUpdates() && !m_toldNoUpdateKey) {
            m_toldNoUpdateKey = true;
            logger.info(QStringLiteral("The update is not offered: this build has no key to check "
                                       "its signature with (TORVANE_UPDATE_PUBLIC_KEY)"));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }

    if (!self) {
        co_return;
    }
    if (failure) {
        QCoro::Task<> shown =
            reportRefreshFailure(m_dialogs, logger, failure, language, QUrl(link));
        co_await shown;
        if (!self) {
            co_return;
        }
    }
    setState([this] { isRefreshing = false; });
}

} // namespace torvane
