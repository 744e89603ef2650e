#include "gui_fixture.h"
#include "home/packs_toggles.h"
#include "home/software_list.h"
#include "home/togglable_search_bar.h"
#include "widgets/switch_painter.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolTip>

using namespace torvane;
using namespace torvane::gui;

namespace {

// The texts the search bar reported, read from the state it writes.
struct Reports {
    QStringList texts;
    QMetaObject::Connection connection;

    explicit Reports(MyHomePageState& state) {
        connection = QObject::connect(&state, &MyHomePageState::changed, &state,
                                      [this, &state] { texts << state.searchText; });
    }
    ~Reports() { QObject::disconnect(connection); }
};

void clickPackSwitch(GuiFixture& f, int row) {
    QListView* list = f.find<PacksToggles>("packsToggles")->list();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, switchArea(rect).center().toPoint());
}

} // namespace

class TestSearchBarAndPacks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchBar() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        auto* bar = f.find<TogglableSearchBar>("searchBar");
        auto* field = f.find<QLineEdit>("searchField");
        QWidget* button = f.find("searchButton");
        QVERIFY(!bar->isOpen() && !field->isEnabled() && button->isEnabled());
        QCOMPARE(button->geometry().right(), bar->width() - 1);

        f.click("searchButton");
        QVERIFY(bar->isOpen() && field->isEnabled() && !button->isEnabled());
        // The field takes the focus once the button has reached the left end.
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(button->x(), 0);

        Reports reports(f.state());
        QTest::keyClicks(field, QStringLiteral("fo"));
        QTest::keyClick(field, Qt::Key_X);
        QTest::keyClick(field, Qt::Key_Backspace);
        QApplication::clipboard()->setText(QStringLiteral(" x"));
        QTest::keySequence(field, QKeySequence::Paste);
        field->selectAll();
        QTest::keySequence(field, QKeySequence::Cut);
        QCOMPARE(reports.texts, (QStringList{"f", "fo", "fox", "fo", "fo x", ""}));
        QTest::keyClicks(field, QStringLiteral("FOX"));
        QCOMPARE(f.find<gui::SoftwareList>("softwareList")->rows().rowCount(), 1);

        // Escape while the field has the focus: closed, emptied, the empty text reported once.
        reports.texts.clear();
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!bar->isOpen() && field->text().isEmpty() && !field->isEnabled());
        QCOMPARE(reports.texts, QStringList{""});
        QCOMPARE(f.find<gui::SoftwareList>("softwareList")->rows().rowCount(), 5);
        QTRY_COMPARE(button->geometry().right(), bar->width() - 1);

        // Escape elsewhere does nothing here.
        f.click("searchButton");
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(field->text().isEmpty());
        f.find("softwareList")->setFocus();
        QTest::keyClick(f.find("softwareList"), Qt::Key_Escape);
        QVERIFY(bar->isOpen());

        // The close button, on an empty field: the empty text once.
        reports.texts.clear();
        f.click("searchCloseButton");
        QVERIFY(!bar->isOpen());
        QCOMPARE(reports.texts, QStringList{""});
    }

    void packsToggles() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        auto* toggles = f.find<PacksToggles>("packsToggles");
        QCOMPARE(toggles->list()->model()->rowCount(), 2);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, false}));

        clickPackSwitch(f, 1);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, true}));
        QCOMPARE(f.state().packActivations, (QList<bool>{false, true}));
        QCOMPARE(
            f.software(QStringLiteral("Bravo"))->isIncludedIntoAny(f.state().getActivatedPacks()),
            true);

        // Only the switch reacts: a press on the name does nothing.
        const QRect row = toggles->list()->visualRect(toggles->list()->model()->index(0, 0));
        QTest::mouseClick(toggles->list()->viewport(), Qt::LeftButton, {},
                          row.topLeft() + QPoint(20, row.height() / 2));
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, true}));

        // A refresh keeps the switch of every pack still in the packs file, by its name.
        f.click("refreshButton");
        QTRY_VERIFY(!f.state().isRefreshing);
        QCOMPARE(toggles->toggleStates(), (QList<bool>{false, true}));
        QCOMPARE(f.state().packActivations, (QList<bool>{false, true}));

        // A packs file with three packs, one of them new and Office gone: Base stays on.
        clickPackSwitch(f, 0);
        f.server.setFile(QStringLiteral("Resources/packs.csv"),
                         "Software;Base;Tools;Zeta\nAlpha;x;;\nBravo;;x;\nCharlie;;;x\n");
        f.click("refreshButton");
        QTRY_VERIFY(!f.state().isRefreshing);
        QCOMPARE(f.state().packs, (QStringList{"Base", "Tools", "Zeta"}));
        QCOMPARE(toggles->toggleStates(), (QList<bool>{true, false, false}));
    }

    // A pack name cut to fit the panel shows whole over it; one that fits shows nothing.
    void cutPackNamesShowWhole() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const QString longName = QStringLiteral("Pack with a rather long descriptive name 1");
        f.state().setState([&] { f.state().packs = {longName, QStringLiteral("Office")}; });
        QListView* list = f.find<PacksToggles>("packsToggles")->list();

        for (const auto& [row, tooltip] :
             QList<std::pair<int, QString>>{{0, longName}, {1, QString()}}) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            const QPoint at(rect.left() + 30, rect.center().y());
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &help);
            QTRY_COMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
        }
    }
};

QTEST_MAIN(TestSearchBarAndPacks)
#include "test_search_bar_and_packs.moc"
