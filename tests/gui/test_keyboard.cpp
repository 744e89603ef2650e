#include "dialogs/widget_dialogs.h"
#include "gui_fixture.h"
#include "home/packs_toggles.h"
#include "home/software_list.h"
#include "net/errors.h"
#include "state/self_update_model.h"
#include "unreachable_link.h"
#include "widgets/round_button.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace torvane;
using namespace torvane::gui;

namespace {

gui::SoftwareList* softwareList(GuiFixture& f) {
    return f.find<gui::SoftwareList>("softwareList");
}

// Makes the row of `name` the list's current one, with the arrow keys from its first row.
void arrowTo(QAbstractItemView* list, const QString& name) {
    QTest::keyClick(list, Qt::Key_Home);
    for (int guard = 0; guard < list->model()->rowCount(); ++guard) {
        if (list->currentIndex().data().toString() == name) {
            return;
        }
        QTest::keyClick(list, Qt::Key_Down);
    }
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(name)));
}

// How a dialog was left, in words a test table can hold.
QCoro::Task<QString> outcome(QCoro::Task<> shown) {
    co_await shown;
    co_return QStringLiteral("closed");
}

QCoro::Task<QString> outcome(QCoro::Task<bool> shown) {
    const bool answer = co_await shown;
    co_return answer ? QStringLiteral("confirmed") : QStringLiteral("declined");
}

QCoro::Task<QString> outcome(QCoro::Task<SelfUpdateAnswer> shown) {
    const SelfUpdateAnswer answer = co_await shown;
    switch (answer) {
    case SelfUpdateAnswer::Cancelled:
        co_return QStringLiteral("cancelled");
    case SelfUpdateAnswer::Dismissed:
        co_return QStringLiteral("dismissed");
    case SelfUpdateAnswer::Confirmed:
        co_return QStringLiteral("confirmed");
    case SelfUpdateAnswer::Declined:
        co_return QStringLiteral("declined");
    }
    co_return QString();
}

// Opens one of the window's dialogs by the name a test table gives it.
std::shared_ptr<Pending<QString>> openDialog(GuiFixture& f, const QString& which,
                                             SelfUpdateModel& model) {
    WidgetDialogs& dialogs = f.app->dialogs();
    if (which == u"about") {
        return startTask(outcome(f.state().showAboutDialog()));
    }
    if (which == u"download end") {
        return startTask(outcome(dialogs.showDownloadEnd(
            {QStringLiteral("Alpha")},
            {{QStringLiteral("Bravo"), verbatim(QStringLiteral("HTTP status 404"))}}, {})));
    }
    if (which == u"index link") {
        return startTask(outcome(f.state().showIndexLinkSelectionDialog()));
    }
    if (which == u"simple error") {
        return startTask(outcome(f.state().showSimpleErrorDialog(
            verbatim(QStringLiteral("Erreur")), verbatim(QStringLiteral("No folder")))));
    }
    if (which == u"software error") {
        return startTask(outcome(f.state().showSoftwareErrorDialog(
            *f.software(QStringLiteral("Alpha")),
            std::make_exception_ptr(FormatError(QStringLiteral("bad bytes"))))));
    }
    if (which == u"refresh error") {
        f.server.setFault(QStringLiteral("Resources/packs.csv"),
                          TestHttpServer::Fault{.status = 500});
        return startTask(outcome(f.state().refresh()));
    }
    if (which == u"connectivity") {
        f.state().indexLink = unreachableLink();
        return startTask(outcome(f.state().refresh()));
    }
    if (which == u"self-update") {
        return startTask(outcome(dialogs.showSelfUpdate(model)));
    }
    return startTask(outcome(dialogs.confirmClose()));
}

QFileDialog* folderPicker() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"folderPicker" && window->isVisible()) {
            return qobject_cast<QFileDialog*>(window);
        }
    }
    return nullptr;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tab goes round every control of the window, the two lists included; every button that
    // shows only a glyph is named for a screen reader by its tooltip.
    void tabReachesEveryControl() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        QTRY_VERIFY(softwareList(f)->hasFocus());
        // Something to download, or the download button takes no focus.
        f.state().setState([&f] { f.state().packActivations[0] = true; });

        QStringList reached;
        for (int press = 0; press < 30; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        for (const char* name :
             {"packsList", "softwareList", "folderAction", "installAllAction", "indexLinkAction",
              "aboutAction", "searchButton", "refreshButton", "downloadButton"}) {
            QVERIFY2(reached.contains(QString::fromLatin1(name)), name);
        }

        const QList<RoundButton*> buttons = f.app->window().findChildren<RoundButton*>();
        QVERIFY(buttons.size() >= 8);
        for (RoundButton* button : buttons) {
            if (!button->toolTip().isEmpty()) {
                QCOMPARE(button->accessibleName(), button->toolTip());
            }
        }
        f.setSystemLocales({QStringLiteral("fr_FR")});
        QTRY_COMPARE(f.find("aboutAction")->accessibleName(), QStringLiteral("À propos"));
    }

    // Space on the refresh button starts a refresh and leaves the keyboard there: a second Space
    // neither starts a batch on the catalogue being replaced nor a second refresh.
    void spaceOnRefreshKeepsTheFocusThere() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        f.state().packActivations.fill(true);
        f.server.setFault(QStringLiteral("Resources/packs.csv"),
                          TestHttpServer::Fault{.delayMs = 500});
        QWidget* refresh = f.find("refreshButton");
        refresh->setFocus();

        QTest::keyClick(refresh, Qt::Key_Space);
        QVERIFY(f.state().isRefreshing);
        QCOMPARE(QApplication::focusWidget(), refresh);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!f.state().isRefreshing);

        QCOMPARE(QApplication::focusWidget(), refresh);
        QCOMPARE(f.state().pendingDownloads, 0.0);
        QCOMPARE(f.log.lines.count(QStringLiteral("[FINE] Refreshing...")), 1);
        QCOMPARE(f.server.requestCount("GET", QStringLiteral("Resources/packs.csv")), 2);
    }

    void keySwitchesTheFocusedRow_data() {
        QTest::addColumn<int>("keyCode");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    // Space or Enter on a focused row does what a click on its switch does, under the same locks;
    // the arrow keys move between rows.
    void keySwitchesTheFocusedRow() {
        QFETCH(int, keyCode);
        const auto key = static_cast<Qt::Key>(keyCode);
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f] { f.state().packActivations[0] = true; }); // Base: Alpha, Delta
        gui::SoftwareList* list = softwareList(f);
        QTRY_VERIFY(list->hasFocus());

        arrowTo(list, QStringLiteral("Charlie"));
        QTest::keyClick(list, key);
        QVERIFY(f.software(QStringLiteral("Charlie"))->manuallySelected);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Charlie"));
        QTest::keyClick(list, key);
        QVERIFY(!f.software(QStringLiteral("Charlie"))->manuallySelected);

        // Included by Base: locked without Control, switched off with it.
        arrowTo(list, QStringLiteral("Alpha"));
        QTest::keyClick(list, key);
        QVERIFY(!f.software(QStringLiteral("Alpha"))->manuallyUnselected);
        QTest::keyPress(list, Qt::Key_Control);
        QTest::keyClick(list, key, Qt::ControlModifier);
        QVERIFY(f.software(QStringLiteral("Alpha"))->manuallyUnselected);
        QVERIFY(f.log.lines.contains(QStringLiteral("[FINEST] Software 0: true")));

        // Not on the index: nothing, even with Control.
        arrowTo(list, QStringLiteral("Delta"));
        QTest::keyClick(list, key, Qt::ControlModifier);
        QVERIFY(!f.software(QStringLiteral("Delta"))->manuallyUnselected);
        QTest::keyRelease(list, Qt::Key_Control);
        QVERIFY(!list->rows().controlPressed());

        // The packs: Space switches the focused one, as its switch does.
        auto* toggles = f.find<PacksToggles>("packsToggles");
        QListView* packs = toggles->list();
        packs->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(packs->hasFocus());
        arrowTo(packs, QStringLiteral("Office"));
        QTest::keyClick(packs, key);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{true, true}));
        QCOMPARE(f.state().packActivations, (QList<bool>{true, true}));
        QTest::keyClick(packs, Qt::Key_Up);
        QTest::keyClick(packs, key);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, true}));
        QCOMPARE(f.state().packActivations, (QList<bool>{false, true}));
    }

    // Ctrl+F opens the search bar from anywhere in the window, and goes back to its field once
    // open; not while a dialog is open.
    void controlFOpensTheSearchBar() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        QTRY_VERIFY(softwareList(f)->hasFocus());
        auto* field = f.find<QLineEdit>("searchField");

        QTest::keyClick(softwareList(f), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("al"));
        softwareList(f)->setFocus();
        QTest::keyClick(softwareList(f), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), QStringLiteral("al"));
        // Down goes on to the first result, whatever row the list had.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("ph"));
        QTest::keyClick(field, Qt::Key_Down);
        QTRY_VERIFY(softwareList(f)->hasFocus());
        QCOMPARE(softwareList(f)->currentIndex().row(), 0);
        QCOMPARE(softwareList(f)->currentIndex().data().toString(), QStringLiteral("Alpha"));
        QTest::keyClick(softwareList(f), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());

        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(!field->isEnabled());
        auto shown = startTask(f.state().showAboutDialog());
        QTRY_VERIFY(f.topDialog());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTest::qWait(300);
        QVERIFY(!field->isEnabled() && f.topDialog());
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);
    }

    // Enter presses a focused action as Space does.
    void enterAndSpacePressActions() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);

        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QWidget* about = f.find("aboutAction");
            about->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(about->hasFocus());
            QTest::keyClick(about, key);
            QTRY_VERIFY(f.topDialog());
            QCOMPARE(f.topDialog()->objectName(), QStringLiteral("aboutDialog"));
            f.clickInDialog("okButton");
            QTRY_VERIFY(!f.topDialog());
        }
    }

    void tabStopsShowTheirFocus_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("stops");
        const QStringList ok{QStringLiteral("okButton")};
        QTest::newRow("about") << QStringLiteral("about") << ok;
        QTest::newRow("download end") << QStringLiteral("download end") << ok;
        QTest::newRow("index link") << QStringLiteral("index link")
                                    << QStringList{"indexLinkField", "cancelButton", "okButton"};
        QTest::newRow("simple error") << QStringLiteral("simple error") << ok;
        QTest::newRow("software error") << QStringLiteral("software error") << ok;
        QTest::newRow("refresh error") << QStringLiteral("refresh error") << ok;
        QTest::newRow("connectivity") << QStringLiteral("connectivity") << ok;
        QTest::newRow("self-update, ok disabled")
            << QStringLiteral("self-update") << QStringList{"cancelButton"};
        QTest::newRow("confirmation")
            << QStringLiteral("confirmation") << QStringList{"cancelButton", "okButton"};
    }

    // Tab and Shift+Tab go round the dialog's buttons and fields, each drawn with its focus, and
    // never out to the screen beneath.
    void tabStopsShowTheirFocus() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, stops);
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        SelfUpdateModel model;
        const auto shown = openDialog(f, dialog, model);
        QTRY_VERIFY(f.topDialog());
        DialogPanel* panel = f.topDialog();

        QSet<QString> reached;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int press = 0; press < 2 * stops.size() + 2; ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget* focused = QApplication::focusWidget();
                QVERIFY(focused);
                QVERIFY2(panel->isAncestorOf(focused), qPrintable(focused->objectName()));
                QVERIFY2(qobject_cast<QPushButton*>(focused) || qobject_cast<QLineEdit*>(focused),
                         qPrintable(focused->objectName()));
                reached << focused->objectName();
            }
        }
        QCOMPARE(reached, QSet<QString>(stops.begin(), stops.end()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(shown->done);
        f.server.clearFaults();
    }

    void escapePressesTheDialogsButton_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("outcome");
        for (const char* closed : {"about", "download end", "index link", "simple error",
                                   "software error", "refresh error", "connectivity"}) {
            QTest::newRow(closed) << QString::fromLatin1(closed) << QStringLiteral("closed");
        }
        // Cancel, which stops the transfer, rather than a click beside, which leaves it running.
        QTest::newRow("self-update")
            << QStringLiteral("self-update") << QStringLiteral("cancelled");
        QTest::newRow("confirmation")
            << QStringLiteral("confirmation") << QStringLiteral("declined");
    }

    // Escape closes every dialog as its cancel or single button does.
    void escapePressesTheDialogsButton() {
        QFETCH(QString, dialog);
        QFETCH(QString, outcome);
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const QString indexLink = f.state().indexLink;
        SelfUpdateModel model;
        const auto shown = openDialog(f, dialog, model);
        QTRY_VERIFY(f.topDialog());
        if (dialog == u"index link") {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("http://127.0.0.1/"));
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(shown->done);
        QCOMPARE(*shown->value, outcome);
        QVERIFY(!f.topDialog());
        if (dialog == u"index link") {
            QCOMPARE(f.state().indexLink, indexLink);
        }
        f.server.clearFaults();
    }

    // While a dialog is open, a key sent to a control beneath it does nothing there and the
    // keyboard goes back to the dialog.
    void keysStayAboveTheBarrier() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        SelfUpdateModel model;
        const auto shown = openDialog(f, QStringLiteral("download end"), model);
        QTRY_VERIFY(f.topDialog());
        DialogPanel* end = f.topDialog();

        auto* about = f.find<QAbstractButton>("aboutAction");
        QTest::keyClick(about, Qt::Key_Space);
        QTest::keyPress(about, Qt::Key_Space);
        QVERIFY(!about->isDown());
        QTest::keyRelease(about, Qt::Key_Space);
        QCOMPARE(f.topDialog(), end);
        QVERIFY(end->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(shown->done);
    }

    // Chosen with the keyboard, the folder picker gives the keyboard back to the folder action.
    void keyboardBackFromTheFolderPicker() {
#ifdef Q_OS_WIN
        QSKIP("under Wine, Qt's own folder dialog accepted by a program gives an entry of the "
              "folder rather than the folder");
#endif
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        QWidget* action = f.find("folderAction");
        action->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(action->hasFocus());

        QTest::keyClick(action, Qt::Key_Return);
        QTRY_VERIFY(folderPicker());
        folderPicker()->setDirectory(f.folder.path());
        QMetaObject::invokeMethod(folderPicker(), "accept");
        QTRY_COMPARE(f.state().downloadDirectory.value_or(QString()),
                     f.folder.path() + QLatin1Char('/'));
        QTRY_VERIFY(f.app->window().isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), action);
    }

    // A batch started with the keyboard: the cancel button takes the keyboard from the download
    // button, and gives it back once the end of the batch has been read.
    void keyboardFollowsTheBatch() {
        GuiFixture f;
        f.startWithAStalledBatch();
        f.state().setState([&f] { f.state().packActivations = {true, true}; });
        QWidget* download = f.find("downloadButton");
        download->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(download->hasFocus());

        QTest::keyClick(download, Qt::Key_Return);
        QWidget* cancel = f.find("cancelButton");
        QTRY_VERIFY(cancel->hasFocus());
        QTest::keyClick(cancel, Qt::Key_Return);
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"downloadEndDialog");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.state().pendingDownloads, 0);
        QTRY_VERIFY(!f.topDialog());
        QTRY_VERIFY(download->hasFocus());
    }

    void listHasTheKeyboardAtStartUp_data() {
        QTest::addColumn<bool>("refreshFails");
        QTest::newRow("catalogue read") << false;
        QTest::newRow("refresh error closed") << true;
    }

    // At start-up, and after an error of the first refresh, the list has the keyboard, on its
    // first row when it has rows.
    void listHasTheKeyboardAtStartUp() {
        QFETCH(bool, refreshFails);
        GuiFixture f;
        f.serveCatalogue();
        if (refreshFails) {
            f.server.setFault(QStringLiteral("Resources/packs.csv"),
                              TestHttpServer::Fault{.status = 500});
        }
        f.start();
        if (refreshFails) {
            QTRY_VERIFY(f.topDialog());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!f.topDialog());
        }
        QTRY_VERIFY(!f.state().isRefreshing);
        gui::SoftwareList* list = softwareList(f);
        QTRY_VERIFY(list->hasFocus());
        if (!refreshFails) {
            QCOMPARE(list->currentIndex().row(), 0);
            QTest::keyClick(list, Qt::Key_Space);
            QCOMPARE(f.software(QStringLiteral("Alpha"))->manuallySelected, true);
        }
    }

    // Typing in the search field while a batch ends: the end dialog that opens by itself takes
    // no key at first, so the next Space does not close it unseen; the text typed stays.
    void reportThatOpensByItselfTakesNoKeyAtFirst() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        f.app->dialogs().setReportKeyGuard(std::chrono::milliseconds(500));
        f.state().packActivations.fill(true);
        auto* field = f.find<QLineEdit>("searchField");
        QTest::keyClick(softwareList(f), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("al"));

        f.click("downloadButton");
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        QVERIFY(dialog->isKeyGuarded());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(f.topDialog(), dialog);

        QTRY_VERIFY(!dialog->isKeyGuarded());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!f.topDialog());
        QCOMPARE(field->text(), QStringLiteral("al"));
        QTRY_VERIFY(field->hasFocus());
    }

    // A long end dialog scrolls with the keys while its button keeps the keyboard.
    void keysScrollALongEndDialog() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        QStringList names;
        for (int i = 0; i < 60; ++i) {
            names << QStringLiteral("Software %1").arg(i);
        }
        auto shown = startTask(f.app->dialogs().showDownloadEnd(names, {}, {}));
        QTRY_VERIFY(f.topDialog());
        QWidget* ok = f.topDialog()->findChild<QWidget*>(QStringLiteral("okButton"));
        QTRY_VERIFY(ok->hasFocus());
        QScrollBar* bar = f.topDialog()->findChild<QScrollArea*>()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);

        const QList<std::pair<Qt::Key, std::function<bool(int)>>> steps{
            {Qt::Key_Down,
             [](int value) {
                 return value > 0;
             }},
            {Qt::Key_End,
             [bar](int value) {
                 return value == bar->maximum();
             }},
            {Qt::Key_PageUp,
             [bar](int value) {
                 return value < bar->maximum();
             }},
            {Qt::Key_Home,
             [](int value) {
                 return value == 0;
             }},
            {Qt::Key_PageDown,
             [](int value) {
                 return value > 0;
             }},
            {Qt::Key_Up,
             [](int value) {
                 return value >= 0;
             }},
        };
        for (const auto& [key, expected] : steps) {
            QTest::keyClick(ok, key);
            QVERIFY2(expected(bar->value()), qPrintable(QString::number(bar->value())));
            QVERIFY(ok->hasFocus());
        }
        QTest::keyClick(ok, Qt::Key_Space);
        QTRY_VERIFY(shown->done);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
