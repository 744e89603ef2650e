#pragma once

#include "catalogue/packs_file.h"
#include "text/language.h"
#include "widgets/material_icons.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace torvane::gui {

// What a row's switch lets the user do.
enum class SwitchToggleableMode {
    activated,     // switch the software on or off by hand
    not_activated, // nothing: the switch is disabled
    forced,        // switch off a software included by an activated pack (Control held)
};

// The icon before a row's name and the tooltip that says why the software will or will not be
// downloaded.
struct StateIcon {
    MaterialIcon icon;
    QColor color;
    QString tooltip;
};

// The progress ring around a row's icon while its software is, or was, downloading. A failed
// download shows its whole track, so that it looks failed at any progress.
struct DownloadIndicator {
    std::optional<double> value;
    QColor color;
    bool failed = false;
};

// Everything a row shows.
struct SoftwareRowLook {
    QString name;
    QString secondLine;
    QColor secondLineColor;
    StateIcon stateIcon;
    SwitchToggleableMode mode;
    bool activated;
    std::optional<DownloadIndicator> indicator;
};

// The rows of the software list: the software whose name matches the search text, with the
// list's own state (the manual flags as last read, whether Control is held). It rebuilds itself
// after a switch action or a change of Control, without the home screen.
class SoftwareListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Called with the software's index in the whole catalogue and the new value.
    using SelectionCallback = std::function<void(int index, bool value)>;

    explicit SoftwareListModel(QObject* parent = nullptr);

    void setCallbacks(SelectionCallback onManuallySelectedChanged,
                      SelectionCallback onManuallyUnselectedChanged);

    // One build: `softwares` is read again at every rebuild of the list, so it must outlive it.
    void build(const torvane::SoftwareList& softwares, const QStringList& activatedPacks,
               const QString& searchText, Language language);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    SoftwareRowLook look(int row) const;

    // The switch of a row moved to `value`: does what the row's mode allows.
    void toggle(int row, bool value);
    // The switch of a row pressed, by the pointer or the keyboard: it moves if its mode allows.
    void pressSwitch(int row);

    bool controlPressed() const { return m_controlPressed; }
    void setControlPressed(bool pressed);

    // The state icon, whose tooltip also says why the last download failed.
    StateIcon getIcon(int index, bool included) const;
    SwitchToggleableMode getToggleableMode(int index, bool included) const;
    bool isActivated(int index, bool included) const;
    DownloadIndicator getDownloadIndicator(int row) const;

Q_SIGNALS:
    // The progress of a drawn row changed: only its ring needs drawing again.
    void rowProgressChanged(int row);

private:
    struct Row {
        std::shared_ptr<Software> software;
        int index;
        // The status at the build, which chooses the ring and its colour.
        DownloadStatus status;
    };

    void rebuild();
    // The icon and tooltip of the row's selection alone.
    StateIcon getSelectionIcon(int index, bool included) const;
    void watchProgress(int row) const;

    const torvane::SoftwareList* m_softwares = nullptr;
    QStringList m_activatedPacks;
    QString m_searchText;
    Language m_language = Language::French;
    std::vector<Row> m_rows;
    std::vector<bool> m_manuallySelectedFlags;
    std::vector<bool> m_manuallyUnselectedFlags;
    bool m_controlPressed = false;
    SelectionCallback m_onManuallySelectedChanged;
    SelectionCallback m_onManuallyUnselectedChanged;
    // The progress of the rows drawn since the last build: each change repaints its row alone.
    mutable QSet<int> m_watchedRows;
    mutable QList<QMetaObject::Connection> m_progressWatches;
};

} // namespace torvane::gui
