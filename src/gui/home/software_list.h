#pragma once

#include "home/software_list_model.h"

#include <QListView>

class QLabel;
class QPushButton;

namespace torvane::gui {

class SoftwareRowDelegate;

// The catalogue, one row per software whose name matches the search text, drawn only for the
// rows in view. Holding Control while the list has the keyboard focus unlocks the switches of
// the software that the activated packs include.
class SoftwareList : public QListView {
    Q_OBJECT
public:
    explicit SoftwareList(QWidget* parent = nullptr);

    void setCallbacks(SoftwareListModel::SelectionCallback onManuallySelectedChanged,
                      SoftwareListModel::SelectionCallback onManuallyUnselectedChanged);

    // One build with the home screen's arguments; `softwares` is the home page's list itself.
    void build(const torvane::SoftwareList& softwares, const QStringList& activatedPacks,
               const QString& searchText, Language language);

    SoftwareListModel& rows() { return m_model; }

    // A note in the middle of the list, over its rows (what a refresh is reading, why there are
    // none), with a button when `action` is given; an empty text hides it.
    void setNote(const QString& text, const QString& action = {});
    QString note() const;
    // The rows a refresh is replacing are drawn faded.
    void setGreyed(bool greyed);

Q_SIGNALS:
    // The note's button was pressed.
    void noteActionClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followControl(const QKeyEvent* event);
    void placeNote();

    // Whether the catalogue was empty at the previous build, for every list alike.
    static bool wasEmpty;

    SoftwareListModel m_model;
    SoftwareRowDelegate* m_delegate;
    bool m_focusTaken = false;
    QWidget* m_note;
    QLabel* m_noteText;
    QPushButton* m_noteAction;
};

} // namespace torvane::gui
