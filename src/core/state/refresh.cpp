#include "catalogue/catalogue_reader.h"
#include "catalogue/setup_rank.h"
#include "catalogue/software.h"
#include "net/errors.h"
#include "state/dialogs.h"
#include "state/my_home_page_state.h"
#include "state/refresh_failure.h"
#include "text/localized_texts.h"

#include <QHash>
#include <QPointer>

namespace torvane {

namespace {

// The user's choices of a catalogue, by name, so that a refresh keeps them for every software and
// pack the new one still has.
struct Choices {
    QHash<QString, std::pair<bool, bool>> softwares; // manually selected, manually unselected
    QStringList activePacks;
};

Choices choicesOf(const SoftwareList& softwares, const QStringList& activePacks) {
    Choices choices{{}, activePacks};
    for (const std::shared_ptr<Software>& software : softwares) {
        choices.softwares.insert(software->name,
                                 {software->manuallySelected, software->manuallyUnselected});
    }
    return choices;
}

} // namespace

QCoro::Task<> MyHomePageState::refresh() {
    // Destroyed meanwhile, the state aborts the refresh's requests; what they resume finds it gone.
    const QPointer<MyHomePageState> self(this);
    const QString link = indexLink;
    // The catalogue on screen stays there until the new one is read.
    setState([this, &link] {
        isRefreshing = true;
        refreshPagesRead = 0;
        refreshFailure = nullptr;
        // Another server's update is no update of this one.
        if (link != m_catalogueIndexLink) {
            updateSetupName.reset();
        }
        m_catalogueIndexLink = link;
        catalogueLink = link;
    });

    PageReadObserver onPageRead = [self](int pagesRead) {
        if (self) {
            self->refreshPagesRead = pagesRead;
            Q_EMIT self->refreshProgressed();
        }
    };
    std::exception_ptr failure;
    QList<Text> warnings;
    try {
        QCoro::Task<Catalogue> reading =
            readCatalogue(m_httpClient, link, logger, m_settings.crawl, m_settings.indexPublicKey,
                          pcOf(m_settings.pcArchitecture, language), std::move(onPageRead));
        Catalogue catalogue = co_await reading;
        if (!self) {
            co_return;
        }
        // Read now: the user may have switched something while the index was read.
        const Choices choices = choicesOf(softwares, getActivatedPacks());
        catalogueLink = catalogue.indexLink;
        if (catalogue.packsFile.packNames) {
            packActivations = QList<bool>(catalogue.packsFile.packNames->size(), false);
        }
        softwares = std::move(catalogue.packsFile.softwares);
        packs = catalogue.packs;
        warnings = std::move(catalogue.warnings);
        for (qsizetype i = 0; i < packs.size() && i < packActivations.size(); ++i) {
            packActivations[i] = choices.activePacks.contains(packs[i]);
        }
        for (const std::shared_ptr<Software>& software : softwares) {
            if (const auto chosen = choices.softwares.constFind(software->name);
                chosen != choices.softwares.constEnd()) {
                software->manuallySelected = chosen->first;
                software->manuallyUnselected = chosen->second;
            }
        }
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
        // The catalogue on screen is not the index's any more: the empty list says why.
        setState([this, failure, &link] {
            packs.clear();
            softwares.clear();
            refreshFailure = [failure, link](Language shown) {
                return texts::indexCouldNotBeRead.get(shown).arg(link, errorText(failure, shown));
            };
        });
        QCoro::Task<> shown =
            reportRefreshFailure(m_dialogs, logger, failure, language, QUrl(link));
        co_await shown;
        if (!self) {
            co_return;
        }
    }
    setState([this] { isRefreshing = false; });
    // Told once the list is on screen, which they concern.
    for (Text& warning : warnings) {
        QCoro::Task<> shown =
            m_dialogs.showWarning(localized(texts::indexChecksums), std::move(warning));
        co_await shown;
        if (!self) {
            co_return;
        }
    }
}

} // namespace torvane
