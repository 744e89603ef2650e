#pragma once

#include <QWidget>

class QHBoxLayout;

namespace torvane {
class MyHomePageState;
}

namespace torvane::gui {

class AppBar;
class FloatingButton;
class IconButton;
class LinearProgress;
class PacksToggles;
class SoftwareList;
class TogglableSearchBar;

// What the home page state shows in the window: the caption bar with its actions, the packs and
// the software list, the refresh and download buttons. It is rebuilt from the state's fields
// after every change the state announces; its components keep their own state across builds.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(MyHomePageState& state, QWidget* parent = nullptr);

    // Reads the state's fields again into every control.
    void build();

    SoftwareList* softwareList() const { return m_softwareList; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The note in the list's place: what a refresh reads, why the index could not be read, or
    // that nothing matches the search.
    void showListNote();
    // The download button, enabled when something is chosen and no refresh runs.
    void showDownloadButton();
    QWidget* buildAppBar();
    QWidget* buildBottomRow();

    MyHomePageState& m_state;
    IconButton* m_folderAction;
    IconButton* m_installAllAction;
    IconButton* m_indexLinkAction;
    IconButton* m_aboutAction;
    IconButton* m_updateIndicator;
    TogglableSearchBar* m_searchBar;
    QHBoxLayout* m_body;
    PacksToggles* m_packsToggles;
    SoftwareList* m_softwareList;
    LinearProgress* m_progressBar;
    FloatingButton* m_refreshButton;
    FloatingButton* m_downloadButton;
    FloatingButton* m_cancelButton;
};

} // namespace torvane::gui
