#include "home/software_list_model.h"

#include "catalogue/software.h"
#include "download/single_download.h"
#include "logging/logger.h"
#include "text/localized_texts.h"
#include "widgets/theme.h"

#include <algorithm>

namespace torvane::gui {

namespace {

// A name or a search as the search compares them: without accents, case or surrounding blanks.
QString searchKey(const QString& text) {
    const QString decomposed = text.trimmed().normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            key += c;
        }
    }
    return key.toCaseFolded();
}

} // namespace

SoftwareListModel::SoftwareListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void SoftwareListModel::setCallbacks(SelectionCallback onManuallySelectedChanged,
                                     SelectionCallback onManuallyUnselectedChanged) {
    m_onManuallySelectedChanged = std::move(onManuallySelectedChanged);
    m_onManuallyUnselectedChanged = std::move(onManuallyUnselectedChanged);
}

void SoftwareListModel::build(const torvane::SoftwareList& softwares,
                              const QStringList& activatedPacks, const QString& searchText,
                              Language language) {
    m_softwares = &softwares;
    m_activatedPacks = activatedPacks;
    m_searchText = searchText;
    m_language = language;

    m_manuallySelectedFlags.resize(softwares.size());
    m_manuallyUnselectedFlags.resize(softwares.size());
    for (size_t i = 0; i < softwares.size(); ++i) {
        m_manuallySelectedFlags[i] = softwares[i]->manuallySelected;
        m_manuallyUnselectedFlags[i] = softwares[i]->manuallyUnselected;
    }

    // The search looks at the name only, anywhere in it, ignoring case, accents and the blanks
    // around what was typed.
    const QString needle = searchKey(searchText);
    std::vector<Row> rows;
    rows.reserve(softwares.size());
    for (size_t i = 0; i < softwares.size(); ++i) {
        const std::shared_ptr<Software>& software = softwares[i];
        if (needle.isEmpty() || searchKey(software->name).contains(needle)) {
            rows.push_back({software, static_cast<int>(i), software->status});
        }
    }

    for (const QMetaObject::Connection& watch : std::as_const(m_progressWatches)) {
        disconnect(watch);
    }
    m_progressWatches.clear();
    m_watchedRows.clear();

    const bool sameRows = std::equal(
        rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
        [](const Row& a, const Row& b) { return a.software == b.software && a.index == b.index; });
    if (sameRows) {
        m_rows = std::move(rows);
        if (!m_rows.empty()) {
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        }
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SoftwareListModel::rebuild() {
    build(*m_softwares, m_activatedPacks, m_searchText, m_language);
}

int SoftwareListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SoftwareListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return m_rows[static_cast<size_t>(index.row())].software->name;
}

SoftwareRowLook SoftwareListModel::look(int row) const {
    const Row& entry = m_rows[static_cast<size_t>(row)];
    const Software& software = *entry.software;
    const bool included = software.isIncludedIntoAny(m_activatedPacks);
    QString secondLine;
    const bool resuming = entry.status == DownloadStatus::InProgress && software.resumption > 0;
    if (resuming) {
        secondLine = texts::resumingTransfer.get(m_language)
                         .arg(software.resumption)
                         .arg(SingleDownload::maxResumptions);
    } else if (software.indexPath) {
        secondLine = *software.indexPath;
    } else if (software.notOfferedReason) {
        secondLine = texts::notOffered.get(m_language) + texts::colon.get(m_language) +
                     software.notOfferedReason(m_language);
    } else {
        secondLine = texts::nowhereToBeFound.get(m_language);
    }
    SoftwareRowLook look{
        software.name,
        secondLine,
        software.indexPath && !resuming ? colors::secondaryText : colors::attention,
        getIcon(entry.index, included),
        getToggleableMode(entry.index, included),
        isActivated(entry.index, included),
        std::nullopt,
    };
    if (entry.status != DownloadStatus::NotStarted) {
        look.indicator = getDownloadIndicator(row);
        watchProgress(row);
    }
    return look;
}

StateIcon SoftwareListModel::getIcon(int index, bool included) const {
    StateIcon icon = getSelectionIcon(index, included);
    // Why the last download failed comes first. What the selection says follows, except its
    // promise to download: a selected software is only tried again.
    if (const Text& failure = (*m_softwares)[static_cast<size_t>(index)]->failureReason) {
        const bool willBeTried = isActivated(index, included);
        icon.tooltip = texts::downloadFailedBecause.get(m_language) + failure(m_language) +
                       QLatin1Char('\n') +
                       (willBeTried ? texts::tooltipTriedAgain.get(m_language) : icon.tooltip);
    }
    if (const auto& installed = (*m_softwares)[static_cast<size_t>(index)]->installedVersion) {
        icon.tooltip +=
            QLatin1Char('\n') +
            (installed->isEmpty() ? texts::tooltipInstalled.get(m_language)
                                  : texts::tooltipInstalledVersion.get(m_language).arg(*installed));
    }
    return icon;
}

StateIcon SoftwareListModel::getSelectionIcon(int index, bool included) const {
    const Software& software = *(*m_softwares)[static_cast<size_t>(index)];
    const auto i = static_cast<size_t>(index);
    if (!software.indexPath && software.notOfferedReason) {
        return {MaterialIcon::block, colors::attention,
                texts::tooltipNotOffered.filled(m_language, software.notOfferedReason(m_language))};
    }
    if (!software.indexPath) {
        return {MaterialIcon::lock, colors::attention,
                texts::tooltipNotFoundInIndex.get(m_language)};
    }
    if (m_manuallyUnselectedFlags[i]) {
        return {MaterialIcon::notInterested, included ? colors::attention : colors::defaultIcon,
                texts::tooltipManuallyUnselected.get(m_language)};
    }
    if (included) {
        return {MaterialIcon::lock, colors::primary,
                texts::tooltipIncludedIntoSelectedPack.get(m_language)};
    }
    if (m_manuallySelectedFlags[i]) {
        return {MaterialIcon::lockOpen, colors::primary,
                texts::tooltipSelectedManually.get(m_language)};
    }
    return {MaterialIcon::lockOpen, colors::defaultIcon,
            texts::tooltipSoftwareNotSelected.get(m_language)};
}

SwitchToggleableMode SoftwareListModel::getToggleableMode(int index, bool included) const {
    const bool found = (*m_softwares)[static_cast<size_t>(index)]->indexPath.has_value();
    if (found && !included) {
        return SwitchToggleableMode::activated;
    }
    if (!m_controlPressed) {
        return SwitchToggleableMode::not_activated;
    }
    return found ? SwitchToggleableMode::forced : SwitchToggleableMode::not_activated;
}

bool SoftwareListModel::isActivated(int index, bool included) const {
    const auto i = static_cast<size_t>(index);
    if (!(*m_softwares)[i]->indexPath) {
        return false;
    }
    if (!included && !m_manuallySelectedFlags[i]) {
        return false;
    }
    return !m_manuallyUnselectedFlags[i];
}

DownloadIndicator SoftwareListModel::getDownloadIndicator(int row) const {
    const Row& entry = m_rows[static_cast<size_t>(row)];
    QColor color = colors::paleBlue;
    if (entry.status == DownloadStatus::Ended) {
        color = colors::primary;
    } else if (entry.status == DownloadStatus::Error) {
        color = colors::attention;
    }
    return {entry.software->progress.value(), color, entry.status == DownloadStatus::Error};
}

void SoftwareListModel::watchProgress(int row) const {
    if (m_watchedRows.contains(row)) {
        return;
    }
    m_watchedRows.insert(row);
    // Drawing a row is what starts watching it, and drawing is a read of the model.
    auto* self = const_cast<SoftwareListModel*>(this);
    m_progressWatches.append(connect(&m_rows[static_cast<size_t>(row)].software->progress,
                                     &ObservableNumber::changed, self,
                                     [self, row] { Q_EMIT self->rowProgressChanged(row); }));
}

void SoftwareListModel::toggle(int row, bool value) {
    const Row& entry = m_rows[static_cast<size_t>(row)];
    const int i = entry.index;
    const bool included = entry.software->isIncludedIntoAny(m_activatedPacks);
    switch (getToggleableMode(i, included)) {
    case SwitchToggleableMode::activated:
        m_manuallySelectedFlags[static_cast<size_t>(i)] = value;
        m_onManuallySelectedChanged(i, value);
        break;
    case SwitchToggleableMode::forced:
        Logger::root().finest(
            QStringLiteral("Software %1: %2")
                .arg(i)
                .arg(m_controlPressed ? QStringLiteral("true") : QStringLiteral("false")));
        m_manuallyUnselectedFlags[static_cast<size_t>(i)] = !value;
        m_onManuallyUnselectedChanged(i, !value);
        break;
    case SwitchToggleableMode::not_activated:
        return;
    }
    rebuild();
}

void SoftwareListModel::pressSwitch(int row) {
    const Row& entry = m_rows[static_cast<size_t>(row)];
    toggle(row, !isActivated(entry.index, entry.software->isIncludedIntoAny(m_activatedPacks)));
}

void SoftwareListModel::setControlPressed(bool pressed) {
    if (pressed != m_controlPressed) {
        m_controlPressed = pressed;
        rebuild();
    }
}

} // namespace torvane::gui
