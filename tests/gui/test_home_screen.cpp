#include "gui_fixture.h"
#include "home/home_screen.h"
#include "home/packs_toggles.h"
#include "home/software_list.h"
#include "net/errors.h"
#include "platform/command_runner.h"
#include "text/localized_texts.h"
#include "widgets/floating_button.h"
#include "widgets/icon_button.h"
#include "widgets/linear_progress.h"
#include "widgets/switch_painter.h"
#include "widgets/wrapped_text.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>

using namespace torvane;
using namespace torvane::gui;
using Fault = TestHttpServer::Fault;

namespace {

// What the controls outside the list show in one state of the screen.
struct Controls {
    bool folderAndIndexLink;
    bool installAll;
    bool refreshPressable;
    bool spinner;
    bool downloadEnabled;
    bool cancelInsteadOfDownload;
    bool progressBar;
};

QString describe(const Controls& c) {
    return QStringLiteral("folder/index link %1, install-all %2, refresh %3, spinner %4, "
                          "download %5, cancel %6, progress bar %7")
        .arg(c.folderAndIndexLink)
        .arg(c.installAll)
        .arg(c.refreshPressable)
        .arg(c.spinner)
        .arg(c.downloadEnabled)
        .arg(c.cancelInsteadOfDownload)
        .arg(c.progressBar);
}

Controls shown(GuiFixture& f) {
    const bool folder = f.find("folderAction")->isEnabled();
    return {folder && f.find("indexLinkAction")->isEnabled(),
            f.find("installAllAction")->isEnabled(),
            f.find<FloatingButton>("refreshButton")->isPressable(),
            f.find<FloatingButton>("refreshButton")->isSpinning(),
            f.find("downloadButton")->isVisible() && f.find("downloadButton")->isEnabled(),
            f.find("cancelButton")->isVisible() && !f.find("downloadButton")->isVisible(),
            f.find("overallProgress")->isVisible()};
}

// Clicks the switch of a pack's row.
void togglePack(GuiFixture& f, int row) {
    QListView* list = f.find<PacksToggles>("packsToggles")->list();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, switchArea(rect).center().toPoint());
}

} // namespace

class TestHomeScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The four states of the screen, reached by the real flows on the test server.
    void enablingTable() {
        GuiFixture f;
        f.startWithAStalledBatch();

        // Download waits for the catalogue a refresh is reading.
        const Controls idle{true, true, true, false, true, false, false};
        const Controls refreshing{false, true, false, true, false, false, false};
        const Controls batch{false, false, false, false, false, true, true};
        const Controls batchAndRefreshing{false, false, false, true, false, true, true};

        // Nothing chosen, nothing to download: the button says so.
        const Controls nothingChosen{true, true, true, false, false, false, false};
        QCOMPARE(describe(shown(f)), describe(nothingChosen));
        QCOMPARE(f.find("downloadButton")->toolTip(), texts::nothingSelected.english);
        togglePack(f, 0); // Base: Alpha, whose transfer stalls
        QCOMPARE(describe(shown(f)), describe(idle));
        QVERIFY(f.find("aboutAction")->isEnabled());

        f.click("refreshButton");
        QCOMPARE(describe(shown(f)), describe(refreshing));
        QCOMPARE(
            f.find("downloadButton")->toolTip(),
            QStringLiteral("Downloading will be possible once the software list is refreshed"));
        QVERIFY(f.log.lines.contains(QStringLiteral("[FINE] Refreshing...")));
        QTRY_VERIFY(!f.state().isRefreshing);
        // The refresh kept Base on.
        QCOMPARE(describe(shown(f)), describe(idle));

        f.click("downloadButton");
        QCOMPARE(f.state().pendingDownloads, 1);
        QCOMPARE(describe(shown(f)), describe(batch));
        QVERIFY(f.find("aboutAction")->isEnabled());
        QVERIFY(f.find("cancelButton")->isEnabled());
        QVERIFY(!f.find("updateIndicator")->isEnabled());
        QTRY_VERIFY(f.find<LinearProgress>("overallProgress")->value().value_or(0) > 0);

        f.state().refresh();
        QCOMPARE(describe(shown(f)), describe(batchAndRefreshing));

        f.click("cancelButton");
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"downloadEndDialog");
        f.clickInDialog("okButton");
        QTRY_VERIFY(f.state().pendingDownloads == 0 && !f.state().isRefreshing);
        QCOMPARE(describe(shown(f)), describe(idle));
    }

    // The cancel button takes the download button's place: the second click of a double click on
    // download lands on it and is ignored while it is new; a later click cancels.
    void cancelIgnoresTheDoubleClick() {
        GuiFixture f;
        f.startWithAStalledBatch();
        auto* cancel = f.find<FloatingButton>("cancelButton");
        cancel->setPressGuard(std::chrono::hours(1));
        togglePack(f, 0); // Base: Alpha, whose transfer stalls

        f.click("downloadButton");
        QVERIFY(cancel->isVisible() && cancel->isGuarded());
        QTest::mouseDClick(cancel, Qt::LeftButton);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::keyClick(cancel, Qt::Key_Space);
        QCoreApplication::processEvents();
        QCOMPARE(f.state().pendingDownloads, 1);
        QVERIFY(f.state().cancelledDownloads.isEmpty());

        cancel->setPressGuard(std::chrono::milliseconds(1));
        QTRY_VERIFY(!cancel->isGuarded());
        QTRY_VERIFY(f.find<LinearProgress>("overallProgress")->value().value_or(0) > 0);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"downloadEndDialog");
        QCOMPARE(f.state().cancelledDownloads, QStringList{QStringLiteral("Alpha")});
        f.clickInDialog("okButton");
        QTRY_VERIFY(f.find("downloadButton")->isVisible());

        // Shown again for the next batch, it is guarded again.
        cancel->setPressGuard(std::chrono::hours(1));
        f.click("downloadButton");
        QVERIFY(cancel->isVisible() && cancel->isGuarded());
        cancel->setPressGuard(std::chrono::milliseconds(1));
        QTRY_VERIFY(!cancel->isGuarded());
        QTRY_VERIFY(f.find<LinearProgress>("overallProgress")->value().value_or(0) > 0);
        f.click("cancelButton");
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"downloadEndDialog");
        f.clickInDialog("okButton");
        QTRY_COMPARE(f.state().pendingDownloads, 0);
    }

    // The screen is rebuilt once per change of the state; a software's switch rebuilds only the
    // list.
    void buildOncePerStateChange() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);

        int builds = f.builds();
        f.state().setState([] {});
        QCOMPARE(f.builds(), builds + 1);

        togglePack(f, 1);
        QCOMPARE(f.builds(), builds + 2);
        QCOMPARE(f.state().packActivations, (QList<bool>{false, true}));

        auto* list = f.find<gui::SoftwareList>("softwareList");
        const QRect charlie = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          switchArea(charlie).center().toPoint());
        QVERIFY(f.software("Charlie")->manuallySelected);
        QCOMPARE(f.builds(), builds + 2);
    }

    void updateIndicator() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        auto* indicator = f.find<IconButton>("updateIndicator");
        QVERIFY(indicator->isVisible());
        QVERIFY(!indicator->isEnabled());
        QVERIFY(!indicator->hasBadge());
        QCOMPARE(indicator->toolTip(), QStringLiteral("No update available."));

        f.server.setListing(QStringLiteral("Resources/"),
                            {QStringLiteral("packs.csv"), QStringLiteral("Setup_Torvane_9.0.exe")});
        f.server.setGeneratedFile(QStringLiteral("Resources/Setup_Torvane_9.0.exe"), 1000);
        f.click("refreshButton");
        QTRY_VERIFY(!f.state().isRefreshing);
        QVERIFY(indicator->isEnabled());
        QVERIFY(indicator->hasBadge());
        QCOMPARE(indicator->toolTip(), QStringLiteral("New update available!"));

        f.click("updateIndicator");
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"selfUpdateDialog");
        // Without a signature the setup is refused.
        QTRY_VERIFY(f.log.lines.filter(QStringLiteral("[WARNING] Self-update failed")).size() == 1);
        f.clickInDialog("cancelButton");
        QTRY_VERIFY(!f.topDialog());
    }

    // A build without an update key could never start an update: the bell stays quiet, and the
    // log says why, once.
    void noUpdateOfferedWithoutAKey() {
        GuiFixture f;
        f.updatePublicKey.clear();
        f.serveCatalogue();
        f.server.setListing(QStringLiteral("Resources/"),
                            {QStringLiteral("packs.csv"), QStringLiteral("Setup_Torvane_9.0.exe")});
        f.server.setGeneratedFile(QStringLiteral("Resources/Setup_Torvane_9.0.exe"), 1000);
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        QVERIFY(f.state().updateSetupName.has_value());
        auto* indicator = f.find<IconButton>("updateIndicator");
        QVERIFY(!indicator->isEnabled() && !indicator->hasBadge());
        f.click("refreshButton");
        QTRY_VERIFY(!f.state().isRefreshing);
        QCOMPARE(f.log.lines.filter(QStringLiteral("this build has no key")).size(), 1);
        QTRY_VERIFY(!f.topDialog());
    }

    // install-all that cannot start says why, as the other flows do, and leaves nothing uncaught.
    void installAllThatCannotStartSaysWhy() {
        struct BrokenRunner : CommandRunner {
            QCoro::Task<> run(QString, QString) override {
                throw FileSystemError(QStringLiteral("no command interpreter"));
                co_return;
            }
        } broken;
        GuiFixture f;
        f.commandRunner = &broken;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const QString folder = f.state().downloadDirectory.value_or(QString());
        QVERIFY(QDir().mkpath(folder));
        QFile setup(folder + QStringLiteral("Setup_Alpha_1.0.exe"));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        setup.close();
        // The action says where it installs from.
        QCOMPARE(
            f.find("installAllAction")->toolTip(),
            texts::installAllExecutable.english +
                QStringLiteral("\nFrom the folder '%1'").arg(QDir::toNativeSeparators(folder)));
        f.click("installAllAction");
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->findChild<WrappedText*>(QStringLiteral("message"))->text(),
                 QStringLiteral("Error while starting the installation: no command interpreter"));
        f.clickInDialog("okButton");
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(f.log.lines.filter(QStringLiteral("Uncaught failure")).isEmpty());
    }

    void windowAndCaption() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        MainWindow& window = f.app->window();
        QCOMPARE(window.windowTitle(), QStringLiteral("Torvane"));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        // 900 by 600 where the screen leaves room (the offscreen screen is 800 wide).
        const QSize size = QSize(900, 600).boundedTo(window.screen()->availableGeometry().size());
        QCOMPARE(window.size(), size);
        window.resize(600, 400);
        QCOMPARE(window.size(), size);
        QCOMPARE(f.find("packsToggles")->width(), 250);

        f.click("maximizeButton");
        QTRY_VERIFY(window.isMaximized());
        QTest::mouseDClick(f.find("appBar"), Qt::LeftButton, {}, QPoint(400, 10));
        QTRY_VERIFY(!window.isMaximized());
        f.click("closeButton");
        QVERIFY(!window.isVisible());
    }

    // French when the system speaks neither language, English once it changes to English: the
    // screen, an open dialog and Qt's own texts.
    void frenchThenEnglish() {
        GuiFixture f;
        f.systemLocales = {QStringLiteral("de_DE")};
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        QCOMPARE(f.state().language, Language::French);
        QCOMPARE(f.find("aboutAction")->toolTip(), QStringLiteral("À propos"));
        QCOMPARE(f.find("refreshButton")->toolTip(),
                 QStringLiteral("Rafraîchir la liste des logiciels"));
        const auto contextMenuCopy = [&f] {
            std::unique_ptr<QMenu> menu(
                f.find<QLineEdit>("searchField")->createStandardContextMenu());
            for (QAction* action : menu->actions()) {
                const QString text = action->text().remove(QLatin1Char('&'));
                if (text.startsWith(QStringLiteral("Cop"))) {
                    return text.section(QLatin1Char('\t'), 0, 0);
                }
            }
            return QString();
        };
        QCOMPARE(contextMenuCopy(), QStringLiteral("Copier"));

        f.click("aboutAction");
        QTRY_VERIFY(f.topDialog());
        auto* title = f.topDialog()->findChild<WrappedText*>(QStringLiteral("dialogTitle"));
        QCOMPARE(title->text(), QStringLiteral("À propos"));
        const int builds = f.builds();

        f.setSystemLocales({QStringLiteral("es_ES"), QStringLiteral("en_GB")});
        QCOMPARE(f.state().language, Language::English);
        QCOMPARE(f.builds(), builds + 1);
        QCOMPARE(title->text(), QStringLiteral("About"));
        QCOMPARE(f.find("aboutAction")->toolTip(), QStringLiteral("About"));
        QCOMPARE(contextMenuCopy(), QStringLiteral("Copy"));
        f.clickInDialog("okButton");
        QTRY_VERIFY(!f.topDialog());
    }

    // Closing the window while a batch runs asks first: declined, the batch goes on; confirmed,
    // the batch is cancelled and the window closes. Without a batch it closes at once.
    void closingDuringABatchAsksFirst() {
        GuiFixture f;
        f.startWithAStalledBatch();
        togglePack(f, 0);
        f.click("downloadButton");
        QTRY_VERIFY(f.software(QStringLiteral("Alpha"))->progress.value().value_or(0) > 0);

        QVERIFY(!f.app->window().close());
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->objectName(), QStringLiteral("confirmCloseDialog"));
        f.clickInDialog("cancelButton");
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(f.app->window().isVisible());
        QCOMPARE(f.state().pendingDownloads, 1);

        // Asked again once the first answer is in.
        QTRY_VERIFY(!f.app->window().close() && f.topDialog());
        f.clickInDialog("okButton");
        QTRY_VERIFY(!f.app->window().isVisible());
        QTRY_COMPARE(f.state().cancelledDownloads, QStringList{QStringLiteral("Alpha")});
    }

    // The window never opens larger than its screen leaves free (the offscreen screen is 800 by
    // 600), and at 640 by 480 every control of the window is whole inside it.
    void windowFitsTheScreen() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        MainWindow& window = f.app->window();
        const QSize available = window.screen()->availableGeometry().size();
        QVERIFY(window.width() <= available.width() && window.height() <= available.height());
        QVERIFY(window.minimumWidth() <= available.width() &&
                window.minimumHeight() <= available.height());

        window.setMinimumSize(640, 480);
        window.resize(640, 480);
        QTRY_COMPARE(window.size(), QSize(640, 480));
        f.state().setState([&f] { f.state().packActivations.fill(true); });
        for (const char* name : {"appIcon", "appTitle", "folderAction", "installAllAction",
                                 "indexLinkAction", "aboutAction", "updateIndicator", "searchBar",
                                 "packsToggles", "softwareList", "refreshButton", "downloadButton",
                                 "minimizeButton", "maximizeButton", "closeButton"}) {
            QWidget* control = f.find(name);
            QVERIFY2(control, name);
            const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
            QVERIFY2(control->isVisible() && !control->size().isEmpty() &&
                         window.rect().contains(inWindow),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(QString::fromLatin1(name))
                                    .arg(inWindow.x())
                                    .arg(inWindow.y())
                                    .arg(inWindow.width())
                                    .arg(inWindow.height())));
        }
        QVERIFY(f.find("packsToggles")->width() < 250);
        QVERIFY(f.find("softwareList")->width() >= 300);
    }
};

QTEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
