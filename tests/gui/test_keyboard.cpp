#include "gui_fixture.h"
#include "home/packs_toggles.h"
#include "home/software_list.h"
#include "widgets/round_button.h"

#include <QListView>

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

    // Space on a focused row does what a click on its switch does, under the same locks; the
    // arrow keys move between rows.
    void spaceSwitchesTheFocusedRow() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f] { f.state().packActivations[0] = true; }); // Base: Alpha, Delta
        gui::SoftwareList* list = softwareList(f);
        QTRY_VERIFY(list->hasFocus());

        arrowTo(list, QStringLiteral("Charlie"));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(f.software(QStringLiteral("Charlie"))->manuallySelected);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Charlie"));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!f.software(QStringLiteral("Charlie"))->manuallySelected);

        // Included by Base: locked without Control, switched off with it.
        arrowTo(list, QStringLiteral("Alpha"));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!f.software(QStringLiteral("Alpha"))->manuallyUnselected);
        QTest::keyPress(list, Qt::Key_Control);
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(f.software(QStringLiteral("Alpha"))->manuallyUnselected);
        QVERIFY(f.log.lines.contains(QStringLiteral("[FINEST] Software 0: true")));

        // Not on the index: nothing, even with Control.
        arrowTo(list, QStringLiteral("Delta"));
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!f.software(QStringLiteral("Delta"))->manuallyUnselected);
        QTest::keyRelease(list, Qt::Key_Control);
        QVERIFY(!list->rows().controlPressed());

        // The packs: Space switches the focused one, as its switch does.
        auto* toggles = f.find<PacksToggles>("packsToggles");
        QListView* packs = toggles->list();
        packs->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(packs->hasFocus());
        arrowTo(packs, QStringLiteral("Office"));
        QTest::keyClick(packs, Qt::Key_Space);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, true}));
        QCOMPARE(f.state().packActivations, (QList<bool>{true, true}));
        QTest::keyClick(packs, Qt::Key_Up);
        QTest::keyClick(packs, Qt::Key_Space);
        QTest::keyClick(packs, Qt::Key_Space);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, true}));
        QCOMPARE(f.state().packActivations, (QList<bool>{false, true}));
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
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
