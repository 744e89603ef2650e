#include "home/home_screen.h"

#include "catalogue/software.h"
#include "home/packs_toggles.h"
#include "home/software_list.h"
#include "home/togglable_search_bar.h"
#include "state/my_home_page_state.h"
#include "text/localized_texts.h"
#include "widgets/floating_button.h"
#include "widgets/icon_button.h"
#include "widgets/linear_progress.h"
#include "widgets/theme.h"
#include "window/app_bar.h"
#include "window/flow_launcher.h"
#include "window/window_buttons.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace torvane::gui {

namespace {

constexpr int captionBoxWidth = 160;
constexpr int packsWidth = 250;
constexpr int narrowestPacksWidth = 150;
// What the software list keeps before the packs give up any of their width.
constexpr int softwareListWidth = 400;
constexpr int progressHeight = 16;
// The cancel button appears where the download button was: the second click of a double click
// on download comes within this time and must not cancel the batch it started.
constexpr std::chrono::milliseconds cancelPressGuard{500};

IconButton* action(MaterialIcon icon, const char* name, QWidget* parent) {
    auto* button = new IconButton(icon, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

HomeScreen::HomeScreen(MyHomePageState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("homeScreen"));
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->setSpacing(8);
    m_packsToggles = new PacksToggles(this);
    m_packsToggles->setFixedWidth(packsWidth);
    // The packs give up width to the software list in a narrow window.
    m_body = body;
    m_packsToggles->setOnToggle([this](int index, bool active) {
        m_state.setState([this, index, active] {
            if (index < m_state.packActivations.size()) {
                m_state.packActivations[index] = active;
            }
        });
    });
    m_softwareList = new SoftwareList(this);
    m_softwareList->setCallbacks(
        [this](int index, bool value) {
            m_state.softwares[static_cast<size_t>(index)]->manuallySelected = value;
            showDownloadButton();
        },
        [this](int index, bool value) {
            m_state.softwares[static_cast<size_t>(index)]->manuallyUnselected = value;
            showDownloadButton();
        });
    connect(m_softwareList, &SoftwareList::noteActionClicked, this,
            [this] { startFlow(m_state.showIndexLinkSelectionDialog(), m_state.logger); });
    // What the refresh has read so far shows as it reads, without a rebuild.
    connect(&m_state, &MyHomePageState::refreshProgressed, this, &HomeScreen::showListNote);
    body->addWidget(m_packsToggles);
    body->addWidget(m_softwareList, 4);
    column->addLayout(body, 1);

    m_progressBar = new LinearProgress(this);
    m_progressBar->setObjectName(QStringLiteral("overallProgress"));
    m_progressBar->setFixedHeight(progressHeight);
    // The bar follows the overall progress by itself, between builds.
    connect(&m_state.progressNotifier, &ObservableNumber::changed, m_progressBar,
            [this] { m_progressBar->setValue(m_state.progressNotifier.value()); });
    column->addWidget(m_progressBar);
    column->addWidget(buildBottomRow());

    connect(&m_state, &MyHomePageState::changed, this, &HomeScreen::build);
    build();
}

QWidget* HomeScreen::buildAppBar() {
    auto* bar = new AppBar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(0);

    auto* icon = new QLabel(bar);
    icon->setObjectName(QStringLiteral("appIcon"));
    const qreal ratio = devicePixelRatioF();
    QPixmap image =
        QPixmap(QStringLiteral(":/assets/icons/icon.png"))
            .scaled(QSize(32, 32) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    icon->setPixmap(image);
    row->addWidget(icon);
    row->addSpacing(12);

    auto* title = new QLabel(QStringLiteral("Torvane"), bar);
    title->setObjectName(QStringLiteral("appTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addSpacing(16);

    m_folderAction = action(MaterialIcon::folderOpen, "folderAction", bar);
    m_installAllAction = action(MaterialIcon::systemUpdate, "installAllAction", bar);
    m_indexLinkAction = action(MaterialIcon::link, "indexLinkAction", bar);
    m_aboutAction = action(MaterialIcon::info, "aboutAction", bar);
    m_updateIndicator = action(MaterialIcon::notificationImportant, "updateIndicator", bar);
    for (IconButton* button : {m_folderAction, m_installAllAction, m_indexLinkAction, m_aboutAction,
                               m_updateIndicator}) {
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    const Logger& logger = m_state.logger;
    connect(m_folderAction, &QAbstractButton::clicked, this,
            [this, &logger] { startFlow(m_state.changeDownloadDirectory(), logger); });
    connect(m_installAllAction, &QAbstractButton::clicked, this,
            [this, &logger] { startFlow(m_state.installAll(), logger); });
    connect(m_indexLinkAction, &QAbstractButton::clicked, this,
            [this, &logger] { startFlow(m_state.showIndexLinkSelectionDialog(), logger); });
    connect(m_aboutAction, &QAbstractButton::clicked, this,
            [this, &logger] { startFlow(m_state.showAboutDialog(), logger); });
    connect(m_updateIndicator, &QAbstractButton::clicked, this,
            [this, &logger] { startFlow(m_state.selfUpdate(), logger); });

    m_searchBar = new TogglableSearchBar(bar);
    m_searchBar->setOnSearchChanged([this](const QString& text) {
        m_state.setState([this, text] { m_state.searchText = text; });
    });
    connect(m_searchBar, &TogglableSearchBar::resultsAsked, this, [this] {
        if (m_softwareList->model()->rowCount() > 0) {
            m_softwareList->setCurrentIndex(m_softwareList->model()->index(0, 0));
            m_softwareList->setFocus(Qt::TabFocusReason);
        }
    });
    row->addSpacing(8);
    row->addWidget(m_searchBar, 1);

    auto* captionBox = new QWidget(bar);
    captionBox->setFixedWidth(captionBoxWidth);
    auto* captionRow = new QHBoxLayout(captionBox);
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addStretch(1);
    captionRow->addWidget(new WindowButtons(captionBox));
    row->addWidget(captionBox);
    return bar;
}

QWidget* HomeScreen::buildBottomRow() {
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 8, 0, 12);
    row->setSpacing(24);
    row->addStretch(1);

    m_refreshButton = new FloatingButton(MaterialIcon::refresh, colors::primary, bottom);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setDisabledColor(colors::paleBlue);
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] {
        if (m_state.isRefreshing || m_state.pendingDownloads > 0) {
            return;
        }
        m_state.logger.fine(QStringLiteral("Refreshing..."));
        startFlow(m_state.refresh(), m_state.logger);
    });

    m_downloadButton = new FloatingButton(MaterialIcon::download, colors::primary, bottom);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    m_downloadButton->setDisabledColor(colors::paleBlue);
    // The catalogue a refresh is replacing is no batch to start.
    connect(m_downloadButton, &QAbstractButton::clicked, this, [this] {
        if (!m_state.isRefreshing) {
            startFlow(m_state.download(), m_state.logger);
        }
    });

    m_cancelButton = new FloatingButton(MaterialIcon::close, colors::attention, bottom);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setPressGuard(cancelPressGuard);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { m_state.cancel(); });

    row->addWidget(m_refreshButton);
    row->addWidget(m_downloadButton);
    row->addWidget(m_cancelButton);
    row->addStretch(1);
    return bottom;
}

void HomeScreen::resizeEvent(QResizeEvent* event) {
    const QMargins margins = m_body->contentsMargins();
    const int room =
        width() - margins.left() - margins.right() - m_body->spacing() - softwareListWidth;
    m_packsToggles->setFixedWidth(std::clamp(room, narrowestPacksWidth, packsWidth));
    QWidget::resizeEvent(event);
}

void HomeScreen::build() {
    m_state.logger.finest(QStringLiteral("build"));
    const Language language = m_state.language;
    const bool batchRunning = m_state.pendingDownloads > 0;
    const bool refreshing = m_state.isRefreshing;

    m_folderAction->setEnabled(!refreshing && !batchRunning);
    m_folderAction->setToolTip(texts::changeDownloadFolder.get(language));
    m_installAllAction->setEnabled(!batchRunning);
    // Where it installs from, before it starts.
    m_installAllAction->setToolTip(
        m_state.downloadDirectory
            ? texts::installAllExecutable.get(language) + u'\n' +
                  texts::installsFrom.filled(language,
                                             QDir::toNativeSeparators(*m_state.downloadDirectory))
            : texts::installAllExecutable.get(language));
    m_indexLinkAction->setEnabled(!refreshing && !batchRunning);
    m_indexLinkAction->setToolTip(texts::changeIndexLink.get(language));
    m_aboutAction->setToolTip(texts::about.get(language));
    // An update the build cannot check would never start: the bell stays quiet.
    const bool updateAvailable = m_state.updateSetupName.has_value() && m_state.canInstallUpdates();
    m_updateIndicator->setEnabled(updateAvailable);
    m_updateIndicator->setBadge(updateAvailable);
    m_updateIndicator->setToolTip(updateAvailable ? texts::newUpdateAvailable.get(language)
                                                  : texts::noNewUpdateAvailable.get(language));

    m_packsToggles->build(m_state.packs, m_state.packActivations);
    m_softwareList->build(m_state.softwares, m_state.getActivatedPacks(), m_state.searchText,
                          language);
    m_softwareList->setGreyed(refreshing);
    showListNote();

    m_progressBar->setValue(m_state.progressNotifier.value());
    m_progressBar->setVisible(batchRunning);

    // Busy while refreshing rather than disabled, so that the keyboard stays on it.
    m_refreshButton->setEnabled(m_state.pendingDownloads == 0);
    m_refreshButton->setSpinning(refreshing);
    m_refreshButton->setToolTip(texts::refreshSoftwareList.get(language));
    showDownloadButton();
    m_cancelButton->setToolTip(texts::cancelDownloads.get(language));
    // The keyboard passes from the download button to the cancel button that takes its place, and
    // back, even while another window (the folder picker) has it.
    FloatingButton* shown = batchRunning ? m_cancelButton : m_downloadButton;
    FloatingButton* hidden = batchRunning ? m_downloadButton : m_cancelButton;
    shown->setVisible(true);
    if (window()->focusWidget() == hidden) {
        shown->setFocus(Qt::OtherFocusReason);
    }
    hidden->setVisible(false);
}

void HomeScreen::showListNote() {
    const Language language = m_state.language;
    if (m_state.isRefreshing) {
        m_softwareList->setNote(texts::readingIndex.get(language).arg(m_state.refreshPagesRead));
    } else if (m_state.refreshFailure && m_state.softwares.empty()) {
        m_softwareList->setNote(m_state.refreshFailure(language),
                                texts::changeIndexLink.get(language));
    } else if (!m_state.softwares.empty() && m_softwareList->rows().rowCount() == 0) {
        m_softwareList->setNote(
            texts::noSoftwareMatches.filled(language, m_state.searchText.trimmed()));
    } else {
        m_softwareList->setNote({});
    }
}

// Download waits for the refresh, and for something to download.
void HomeScreen::showDownloadButton() {
    const Language language = m_state.language;
    const QStringList activePacks = m_state.getActivatedPacks();
    const bool anythingChosen = std::any_of(
        m_state.softwares.begin(), m_state.softwares.end(), [&activePacks](const auto& software) {
            return MyHomePageState::softwareIsChosen(*software, activePacks);
        });
    m_downloadButton->setEnabled(!m_state.isRefreshing && anythingChosen);
    m_downloadButton->setToolTip(m_state.isRefreshing ? texts::downloadAfterRefresh.get(language)
                                 : anythingChosen ? texts::downloadAllSelectedSetups.get(language)
                                                  : texts::nothingSelected.get(language));
}

} // namespace torvane::gui
