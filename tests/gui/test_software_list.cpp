#include "gui_fixture.h"
#include "home/software_list.h"
#include "home/software_row_delegate.h"
#include "home/togglable_search_bar.h"
#include "text/localized_texts.h"
#include "unreachable_link.h"
#include "widgets/switch_painter.h"
#include "widgets/theme.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QtMath>

using namespace torvane;
using namespace torvane::gui;
using Fault = TestHttpServer::Fault;

namespace {

gui::SoftwareList* softwareList(GuiFixture& f) {
    return f.find<gui::SoftwareList>("softwareList");
}

int rowOf(GuiFixture& f, const QString& name) {
    SoftwareListModel& rows = softwareList(f)->rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.look(row).name == name) {
            return row;
        }
    }
    return -1;
}

QStringList names(GuiFixture& f) {
    QStringList result;
    SoftwareListModel& rows = softwareList(f)->rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
        result << rows.look(row).name;
    }
    return result;
}

void clickSwitch(GuiFixture& f, const QString& name) {
    gui::SoftwareList* list = softwareList(f);
    const QRect row = list->visualRect(list->model()->index(rowOf(f, name), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, switchArea(row).center().toPoint());
}

// Records the region of every paint of the list's rows.
class PaintRecorder : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

} // namespace

class TestSoftwareList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every kind of row: icon, colour, tooltip, switch mode and position.
    void rows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("packOn");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("unselected");
        QTest::addColumn<bool>("control");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("on");

        const int lock = int(MaterialIcon::lock);
        const int open = int(MaterialIcon::lockOpen);
        const int barred = int(MaterialIcon::notInterested);
        const int activated = int(SwitchToggleableMode::activated);
        const int disabled = int(SwitchToggleableMode::not_activated);
        const int forced = int(SwitchToggleableMode::forced);
        const QString notFound = texts::tooltipNotFoundInIndex.english;
        const QString notSelected = texts::tooltipSoftwareNotSelected.english;
        const QString selected = texts::tooltipSelectedManually.english;
        const QString unselected = texts::tooltipManuallyUnselected.english;
        const QString included = texts::tooltipIncludedIntoSelectedPack.english;

        QTest::newRow("not found, flags set, Control held")
            << "Delta" << true << true << false << true << lock << colors::attention << notFound
            << disabled << false;
        QTest::newRow("found, no pack, no flag")
            << "Charlie" << false << false << false << false << open << colors::defaultIcon
            << notSelected << activated << false;
        QTest::newRow("found, no pack, selected")
            << "Charlie" << false << true << false << false << open << colors::primary << selected
            << activated << true;
        QTest::newRow("found, no pack, selected and unselected")
            << "Charlie" << false << true << true << false << barred << colors::defaultIcon
            << unselected << activated << false;
        QTest::newRow("included") << "Alpha" << true << false << false << false << lock
                                  << colors::primary << included << disabled << true;
        QTest::newRow("included, Control held") << "Alpha" << true << false << false << true << lock
                                                << colors::primary << included << forced << true;
        QTest::newRow("included, unselected")
            << "Alpha" << true << false << true << false << barred << colors::attention
            << unselected << disabled << false;
        QTest::newRow("included, unselected, Control held")
            << "Alpha" << true << false << true << true << barred << colors::attention << unselected
            << forced << false;
    }

    void rows() {
        QFETCH(QString, name);
        QFETCH(bool, packOn);
        QFETCH(bool, selected);
        QFETCH(bool, unselected);
        QFETCH(bool, control);

        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.software(name)->manuallySelected = selected;
        f.software(name)->manuallyUnselected = unselected;
        f.state().setState([&f, packOn] { f.state().packActivations[0] = packOn; });
        gui::SoftwareList* list = softwareList(f);
        QTRY_VERIFY(list->hasFocus());
        if (control) {
            QTest::keyPress(list, Qt::Key_Control);
        }

        const SoftwareRowLook look = list->rows().look(rowOf(f, name));
        QTEST(int(look.stateIcon.icon), "icon");
        QTEST(look.stateIcon.color, "color");
        QTEST(look.stateIcon.tooltip, "tooltip");
        QTEST(int(look.mode), "mode");
        QTEST(look.activated, "on");
        QCOMPARE(look.secondLine, name == u"Delta" ? QStringLiteral("Nowhere to be found")
                                                   : GuiFixture::setupFile(name));
        QCOMPARE(look.secondLineColor,
                 name == u"Delta" ? colors::attention : colors::secondaryText);
    }

    // A setup the index's signed checksums leave out is not offered, and its row says why.
    void notOfferedRowSaysWhy() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.software(QStringLiteral("Delta"))->notOfferedReason = [](Language language) {
            return texts::setupNotInSignedChecksums.filled(language,
                                                           QStringLiteral("Setup_Delta_1.0.exe"));
        };

        SoftwareListModel& rows = softwareList(f)->rows();
        const SoftwareRowLook look = rows.look(rowOf(f, "Delta"));

        QCOMPARE(look.stateIcon.icon, MaterialIcon::block);
        QCOMPARE(look.stateIcon.color, colors::attention);
        QCOMPARE(look.stateIcon.tooltip,
                 QStringLiteral("The index holds a setup of this software but does not offer it: "
                                "Setup_Delta_1.0.exe is not listed in the index's signed "
                                "checksums. It will not be downloaded."));
        QCOMPARE(look.secondLine,
                 QStringLiteral("Not offered: Setup_Delta_1.0.exe is not listed in the index's "
                                "signed checksums"));
        QCOMPARE(look.secondLineColor, colors::attention);
        QVERIFY(!look.activated);
        f.setSystemLocales({QStringLiteral("fr_FR")});
        QTRY_COMPARE(rows.look(rowOf(f, "Delta")).secondLine,
                     QStringLiteral("Non proposé : Setup_Delta_1.0.exe n'est pas dans les sommes "
                                    "de contrôle signées de l'index"));
    }

    // What this PC has installed of a software (found on Windows) ends its row's tooltip.
    void installedVersionInTheTooltip() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.software(QStringLiteral("Charlie"))->installedVersion = QStringLiteral("23.01");
        f.software(QStringLiteral("Alpha"))->installedVersion = QString();

        const auto& rows = softwareList(f)->rows();
        QCOMPARE(rows.look(rowOf(f, "Charlie")).stateIcon.tooltip,
                 texts::tooltipSoftwareNotSelected.english + QStringLiteral("\ninstalled: 23.01"));
        QCOMPARE(rows.look(rowOf(f, "Alpha")).stateIcon.tooltip,
                 texts::tooltipSoftwareNotSelected.english +
                     QStringLiteral("\ninstalled on this PC"));
        QVERIFY(!rows.look(rowOf(f, "Bravo")).stateIcon.tooltip.contains(u"installed"));
    }

    // The switches act on the software's flags; Control unlocks the included ones only while the
    // list, not the search field, has the keyboard focus.
    void switchesAndControl() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f] { f.state().packActivations[0] = true; });
        gui::SoftwareList* list = softwareList(f);
        QTRY_VERIFY(list->hasFocus());

        // The state icon explains itself; the rest of the row says nothing.
        const QRect charlie = list->visualRect(list->model()->index(rowOf(f, "Charlie"), 0));
        for (const auto& [at, tooltip] : QList<std::pair<QPoint, QString>>{
                 {SoftwareRowDelegate::leadingBox(charlie).center().toPoint(),
                  texts::tooltipSoftwareNotSelected.english},
                 {charlie.center(), QString()}}) {
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &help);
            QTRY_COMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
        }

        clickSwitch(f, QStringLiteral("Charlie"));
        QVERIFY(f.software(QStringLiteral("Charlie"))->manuallySelected);
        clickSwitch(f, QStringLiteral("Alpha")); // included, locked
        clickSwitch(f, QStringLiteral("Delta")); // not on the index
        QVERIFY(!f.software(QStringLiteral("Alpha"))->manuallyUnselected);
        QVERIFY(!f.software(QStringLiteral("Delta"))->manuallyUnselected);

        QTest::keyPress(list, Qt::Key_Control);
        clickSwitch(f, QStringLiteral("Alpha"));
        QVERIFY(f.software(QStringLiteral("Alpha"))->manuallyUnselected);
        QVERIFY(f.log.lines.contains(QStringLiteral("[FINEST] Software 0: true")));
        clickSwitch(f, QStringLiteral("Delta"));
        QVERIFY(!f.software(QStringLiteral("Delta"))->manuallyUnselected);
        QTest::keyRelease(list, Qt::Key_Control);
        QCOMPARE(list->rows().look(0).mode, SwitchToggleableMode::not_activated);

        f.click("searchButton");
        auto* field = f.find<QLineEdit>("searchField");
        QTRY_VERIFY(field->hasFocus());
        QTest::keyPress(field, Qt::Key_Control);
        QVERIFY(!list->rows().controlPressed());
        QTest::keyRelease(field, Qt::Key_Control);
    }

    // A name or an index path cut to fit the row shows whole over it; one that fits shows nothing.
    void cutTextsShowWhole() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const QString longName = QStringLiteral("Charlie ") + QString(u'x').repeated(200);
        const QString longPath = QStringLiteral("Tools/") + QString(u'y').repeated(200);
        f.state().setState([&] {
            for (std::shared_ptr<Software>& software : f.state().softwares) {
                if (software->name == u"Charlie") {
                    software =
                        std::make_shared<Software>(longName, software->indexPath, software->packs);
                } else if (software->name == u"Bravo") {
                    software =
                        std::make_shared<Software>(software->name, longPath, software->packs);
                }
            }
        });
        gui::SoftwareList* list = softwareList(f);

        const auto tooltipAt = [list](const QPoint& at) {
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const auto row = [&f, list](const QString& name) {
            return list->visualRect(list->model()->index(rowOf(f, name), 0));
        };
        // The name is the upper line of a row's text, the index path the lower.
        const auto name = [](const QRect& r) {
            return QPoint(r.left() + 100, r.center().y() - 8);
        };
        const auto path = [](const QRect& r) {
            return QPoint(r.left() + 100, r.center().y() + 9);
        };

        QTRY_COMPARE(tooltipAt(name(row(longName))), longName);
        QTRY_COMPARE(tooltipAt(path(row(QStringLiteral("Bravo")))), longPath);
        QTRY_COMPARE(tooltipAt(name(row(QStringLiteral("Bravo")))), QString());
        QTRY_COMPARE(tooltipAt(path(row(longName))), QString());
    }

    // A path drawn partly in a fallback font, as CJK characters are, keeps what lies low in its
    // line: its underscores show.
    void pathInFallbackFontShowsWhole() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const QString underscores = QStringLiteral("Apps/Setup_微信_2.1.1.exe");
        const QString blanks = QStringLiteral("Apps/Setup 微信 2.1.1.exe");
        f.state().setState([&] {
            for (std::shared_ptr<Software>& software : f.state().softwares) {
                if (software->name == u"Bravo" || software->name == u"Charlie") {
                    software = std::make_shared<Software>(
                        software->name, software->name == u"Bravo" ? underscores : blanks,
                        QStringList{});
                }
            }
        });
        gui::SoftwareList* list = softwareList(f);
        // The columns of the lower line of a row's text that hold some ink, between the icon and
        // the switch: the underscores ink the columns the blanks leave empty, wherever the
        // line's baseline lies.
        const auto inkedColumns = [&f, list](const QString& name) {
            const QRect row = list->visualRect(list->model()->index(rowOf(f, name), 0));
            const QImage line = list->viewport()
                                    ->grab(QRect(row.left() + 72, row.center().y() + 1, 240,
                                                 row.bottom() - row.center().y()))
                                    .toImage();
            int inked = 0;
            for (int x = 0; x < line.width(); ++x) {
                for (int y = 0; y < line.height(); ++y) {
                    if (line.pixelColor(x, y).lightness() < 200) {
                        ++inked;
                        break;
                    }
                }
            }
            return inked;
        };
        const auto report = [&] {
            return QStringLiteral("%1 columns against %2")
                .arg(inkedColumns(QStringLiteral("Bravo")))
                .arg(inkedColumns(QStringLiteral("Charlie")));
        };
        QTRY_VERIFY2(inkedColumns(QStringLiteral("Bravo")) >=
                         inkedColumns(QStringLiteral("Charlie")) + 8,
                     qPrintable(report()));
    }

    void searchFilter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Alpha", "Bravo", "Charlie", "Delta", "Echo Fox"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("middle of a name, lower case") << "fox" << QStringList{"Echo Fox"};
        QTest::newRow("upper case") << "HARL" << QStringList{"Charlie"};
        QTest::newRow("a blank alone") << " " << all;
        QTest::newRow("blanks around") << " fox  " << QStringList{"Echo Fox"};
        QTest::newRow("a blank inside") << "o f" << QStringList{"Echo Fox"};
        QTest::newRow("accents") << "ÉCHÔ" << QStringList{"Echo Fox"};
        QTest::newRow("index path only") << "setup" << QStringList{};
        QTest::newRow("several") << "a" << QStringList{"Alpha", "Bravo", "Charlie", "Delta"};
    }

    // In the list's place, or over the rows a refresh is replacing: the pages read so far, that
    // nothing matches the search, or why the index could not be read with a way to change the
    // link.
    void listNoteSaysWhatIsGoingOn() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        gui::SoftwareList* list = softwareList(f);
        QCOMPARE(list->note(), QString());

        f.server.setFault(QStringLiteral("Resources/packs.csv"), Fault{.delayMs = 300});
        f.click("refreshButton");
        QTRY_COMPARE(list->note(), QStringLiteral("Reading the index… pages read: 2"));
        QCOMPARE(list->model()->rowCount(), 5);
        QTRY_VERIFY(!f.state().isRefreshing);
        QCOMPARE(list->note(), QString());

        f.state().setState([&f] { f.state().searchText = QStringLiteral("zulu "); });
        QCOMPARE(list->note(), QStringLiteral("No software matches \"zulu\""));
        f.setSystemLocales({QStringLiteral("fr_FR")});
        QTRY_COMPARE(list->note(), QStringLiteral("Aucun logiciel ne correspond à « zulu »"));
        f.setSystemLocales({QStringLiteral("en_US")});
        f.state().setState([&f] { f.state().searchText.clear(); });

        const QString unreachable = unreachableLink();
        f.state().indexLink = unreachable;
        f.click("refreshButton");
        QTRY_VERIFY(f.topDialog());
        f.clickInDialog("okButton");
        QTRY_VERIFY(!f.state().isRefreshing);
        QVERIFY2(list->note().startsWith(
                     QStringLiteral("The index at %1 could not be read: ").arg(unreachable)),
                 qPrintable(list->note()));
        auto* change = list->findChild<QPushButton*>(QStringLiteral("listNoteAction"));
        QVERIFY(change->isVisible());
        QCOMPARE(change->text(), texts::changeIndexLink.english);
        change->click();
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"indexLinkDialog");
    }

    void searchFilter() {
        QFETCH(QString, search);
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f, search] { f.state().searchText = search; });
        QTEST(names(f), "shown");
    }

    // The list moves by one pixel when the catalogue arrives, and only then.
    void onePixelScrollWhenTheCatalogueFills() {
        GuiFixture f;
        f.serveCatalogue(20'000, 20);
        f.start();
        QScrollBar* scroll = softwareList(f)->verticalScrollBar();
        QCOMPARE(scroll->value(), 0);
        QTRY_VERIFY(!f.state().isRefreshing);
        QTRY_COMPARE(scroll->value(), 1);
        f.state().setState([] {});
        QTest::qWait(150);
        QCOMPARE(scroll->value(), 1);
    }

    // A progress change repaints the row of its software, nothing else.
    void progressRepaintsItsRowOnly() {
        GuiFixture f;
        f.startWithAStalledBatch();
        f.state().setState([&f] { f.state().packActivations[0] = true; });
        f.click("downloadButton");
        gui::SoftwareList* list = softwareList(f);
        QTRY_VERIFY(f.software(QStringLiteral("Alpha"))->progress.value().value_or(0) > 0);
        QTRY_VERIFY(list->rows().look(0).indicator.has_value());
        QCOMPARE(list->rows().look(0).indicator->color, colors::paleBlue);

        // Once the paints of the batch's start are done, only the change is drawn.
        PaintRecorder recorder;
        list->viewport()->installEventFilter(&recorder);
        QTest::qWait(100);
        recorder.painted = {};
        f.software(QStringLiteral("Alpha"))->progress.setValue(0.5);
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QTest::qWait(100);
        QCOMPARE(recorder.painted, QRegion(list->visualRect(list->model()->index(0, 0))));
        list->viewport()->removeEventFilter(&recorder);

        f.click("cancelButton");
        QTRY_VERIFY(f.topDialog());
        f.clickInDialog("okButton");
        QTRY_COMPARE(f.state().pendingDownloads, 0);
    }

    // The ring of a row for each status and progress: what it shows an eighth of the way round
    // and five eighths of the way round. A failed download shows its whole track, so that it
    // looks failed even before its first byte.
    void ringShowsTheStatusAtAnyProgress_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("early");
        QTest::addColumn<QString>("late");
        const QList<std::tuple<DownloadStatus, const char*, QList<const char*>>> statuses{
            {DownloadStatus::NotStarted,
             "not started",
             {"none", "none", "none", "none", "none", "none"}},
            {DownloadStatus::InProgress,
             "in progress",
             {"none", "none", "pale blue", "none", "pale blue", "pale blue"}},
            {DownloadStatus::Ended, "ended", {"none", "none", "blue", "none", "blue", "blue"}},
            {DownloadStatus::Error,
             "error",
             {"track", "track", "orange", "track", "orange", "orange"}},
        };
        for (const auto& [status, name, colours] : statuses) {
            const QList<double> progresses{0.0, 0.5, 1.0};
            for (qsizetype i = 0; i < progresses.size(); ++i) {
                QTest::addRow("%s at %g", name, progresses[i])
                    << static_cast<int>(status) << progresses[i]
                    << QString::fromLatin1(colours[2 * i])
                    << QString::fromLatin1(colours[2 * i + 1]);
            }
        }
    }

    void ringShowsTheStatusAtAnyProgress() {
        QFETCH(int, status);
        QFETCH(double, progress);
        QFETCH(QString, early);
        QFETCH(QString, late);
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        const auto bravo = f.software(QStringLiteral("Bravo"));
        f.state().setState([&] {
            bravo->status = static_cast<DownloadStatus>(status);
            bravo->progress.setValue(progress);
        });
        gui::SoftwareList* list = softwareList(f);
        const QRect row =
            list->visualRect(list->model()->index(rowOf(f, QStringLiteral("Bravo")), 0));
        const QRectF box = SoftwareRowDelegate::leadingBox(row);
        const QImage image = list->viewport()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QColor background = image.pixelColor((box.topLeft() * ratio).toPoint());
        const auto blend = [&background](const QColor& colour, int alpha) {
            const auto mix = [alpha](int over, int under) {
                return (over * alpha + under * (255 - alpha)) / 255;
            };
            return QColor(mix(colour.red(), background.red()),
                          mix(colour.green(), background.green()),
                          mix(colour.blue(), background.blue()));
        };
        const QList<std::pair<QString, QColor>> named{{"none", background},
                                                      {"pale blue", colors::paleBlue},
                                                      {"blue", colors::primary},
                                                      {"orange", colors::attention},
                                                      {"track", blend(colors::attention, 0x66)}};
        // The colour nearest to the ring's middle line at `turn` of the way round from twelve
        // o'clock, clockwise.
        const auto seen = [&](double turn) {
            const qreal radius = box.width() / 2 - 2;
            const QPointF at = box.center() + QPointF(radius * std::sin(turn * 2 * M_PI),
                                                      -radius * std::cos(turn * 2 * M_PI));
            const QColor pixel = image.pixelColor((at * ratio).toPoint());
            QString nearest;
            int best = INT_MAX;
            for (const auto& [name, colour] : named) {
                const int distance = std::abs(pixel.red() - colour.red()) +
                                     std::abs(pixel.green() - colour.green()) +
                                     std::abs(pixel.blue() - colour.blue());
                if (distance < best) {
                    best = distance;
                    nearest = name;
                }
            }
            return nearest;
        };
        QCOMPARE(seen(0.125), early);
        QCOMPARE(seen(0.625), late);
    }

    // The row of every way a download can end: its ring, and a tooltip that gives a failure
    // first and then what the selection does, without promising a download.
    void rowOfEveryEndStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("unselected");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<QColor>("ringColor");
        QTest::addColumn<bool>("looksFailed");
        QTest::addColumn<QString>("tooltip");
        const QString folderFull = QStringLiteral("The disk of the folder '/s' is full.");
        QTest::newRow("downloaded")
            << int(DownloadStatus::Ended) << QString() << false << true << colors::primary << false
            << texts::tooltipIncludedIntoSelectedPack.english;
        QTest::newRow("failed") << int(DownloadStatus::Error) << "HTTP status 500" << false << true
                                << colors::attention << true
                                << "The download failed: HTTP status 500\n" +
                                       texts::tooltipTriedAgain.english;
        QTest::newRow("left out by a full disk")
            << int(DownloadStatus::Error) << folderFull << false << true << colors::attention
            << true
            << "The download failed: " + folderFull + u'\n' + texts::tooltipTriedAgain.english;
        QTest::newRow("failed, then unselected")
            << int(DownloadStatus::Error) << "HTTP status 500" << true << true << colors::attention
            << true
            << "The download failed: HTTP status 500\n" + texts::tooltipManuallyUnselected.english;
        QTest::newRow("cancelled")
            << int(DownloadStatus::NotStarted) << QString() << false << false << QColor() << false
            << texts::tooltipIncludedIntoSelectedPack.english;
    }

    void rowOfEveryEndStatus() {
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(bool, unselected);
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const std::shared_ptr<Software> alpha = f.software(QStringLiteral("Alpha"));
        f.state().setState([&] {
            f.state().packActivations[0] = true;
            alpha->status = DownloadStatus(status);
            alpha->progress.setValue(status == int(DownloadStatus::Ended) ? 1.0 : 0.3);
            alpha->manuallyUnselected = unselected;
            if (!failure.isEmpty()) {
                alpha->failureReason = verbatim(failure);
            }
        });

        const SoftwareRowLook look = softwareList(f)->rows().look(rowOf(f, "Alpha"));

        QTEST(look.indicator.has_value(), "ring");
        if (look.indicator) {
            QTEST(look.indicator->color, "ringColor");
            QTEST(look.indicator->failed, "looksFailed");
        }
        QTEST(look.stateIcon.tooltip, "tooltip");
    }

    // A row whose transfer broke off says it resumes, and which attempt it is.
    void resumingRowSaysSo() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const std::shared_ptr<Software> alpha = f.software(QStringLiteral("Alpha"));
        f.state().setState([&] {
            alpha->status = DownloadStatus::InProgress;
            alpha->progress.setValue(0.4);
            alpha->resumption = 2;
        });
        SoftwareListModel& rows = softwareList(f)->rows();

        SoftwareRowLook look = rows.look(rowOf(f, "Alpha"));
        QCOMPARE(look.secondLine, QStringLiteral("Connection lost, resuming (2 of 5)…"));
        QCOMPARE(look.secondLineColor, colors::attention);
        QVERIFY(look.indicator && !look.indicator->failed);
        f.setSystemLocales({QStringLiteral("fr_FR")});
        QTRY_COMPARE(rows.look(rowOf(f, "Alpha")).secondLine,
                     QStringLiteral("Connexion perdue, reprise (2 sur 5)…"));
        f.state().setState([&] { alpha->resumption = 0; });
        QCOMPARE(rows.look(rowOf(f, "Alpha")).secondLine, GuiFixture::setupFile("Alpha"));
    }

    // A setup that fails before its first byte says why in its row's tooltip, in both languages,
    // first, and then promises nothing; hovering its name says the same. The batch shows no
    // dialog of the failure's own.
    void failedRowSaysWhy() {
        GuiFixture f;
        f.serveCatalogue();
        f.server.setFault(GuiFixture::setupFile("Alpha"), Fault{.status = 404});
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f] { f.state().packActivations[0] = true; });
        f.click("downloadButton");
        QTRY_VERIFY(f.topDialog() &&
                    f.topDialog()->objectName() == QLatin1String("downloadEndDialog"));
        f.clickInDialog("okButton");
        QTRY_COMPARE(f.state().pendingDownloads, 0);

        SoftwareListModel& rows = softwareList(f)->rows();
        const QString english = rows.look(rowOf(f, QStringLiteral("Alpha"))).stateIcon.tooltip;
        QVERIFY2(english.startsWith(QStringLiteral("The download failed: HTTP status 404")),
                 qPrintable(english));
        QVERIFY(english.endsWith(QLatin1Char('\n') + texts::tooltipTriedAgain.english));
        QVERIFY(!english.contains(QStringLiteral("It will be downloaded")));
        gui::SoftwareList* list = softwareList(f);
        const QRect alpha = list->visualRect(list->model()->index(rowOf(f, "Alpha"), 0));
        const QPoint name(alpha.left() + 80, alpha.top() + alpha.height() / 3);
        QHelpEvent help(QEvent::ToolTip, name, list->viewport()->mapToGlobal(name));
        QCoreApplication::sendEvent(list->viewport(), &help);
        QTRY_COMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), english);
        f.setSystemLocales({QStringLiteral("fr_FR")});
        QTRY_VERIFY(
            rows.look(rowOf(f, QStringLiteral("Alpha")))
                .stateIcon.tooltip.startsWith(QStringLiteral("Le téléchargement a échoué : ")));
        QVERIFY(rows.look(rowOf(f, QStringLiteral("Alpha"))).indicator->failed);
    }
};

QTEST_MAIN(TestSoftwareList)
#include "test_software_list.moc"
