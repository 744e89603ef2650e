#include "dialogs/widget_dialogs.h"
#include "gui_fixture.h"
#include "net/errors.h"
#include "state/self_update_model.h"
#include "text/localized_texts.h"
#include "unreachable_link.h"
#include "widgets/linear_progress.h"
#include "widgets/theme.h"
#include "widgets/wrapped_text.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

using namespace torvane;
using namespace torvane::gui;
using Fault = TestHttpServer::Fault;

namespace {

// The text of a label or of a wrapped text.
QString textOf(DialogPanel* dialog, const char* name) {
    return dialog->findChild<QWidget*>(QString::fromLatin1(name))->property("text").toString();
}

QColor colorOf(DialogPanel* dialog, const char* name) {
    return dialog->findChild<QWidget*>(QString::fromLatin1(name))
        ->palette()
        .color(QPalette::WindowText);
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which dialogs a click beside them closes, and that their own button always does.
    void barriersAndButtons() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);

        struct Case {
            const char* what;
            std::function<std::shared_ptr<Pending<bool>>()> open;
            const char* dialog;
            bool dismissible;
            const char* closeButton;
        };
        const QList<Case> cases{
            {"simple error",
             [&f] {
                 return startTask(f.state().showSimpleErrorDialog(
                     verbatim(QStringLiteral("Erreur")), verbatim(QStringLiteral("No folder"))));
             },
             "alertDialog", false, "okButton"},
            {"software error",
             [&f] {
                 return startTask(f.state().showSoftwareErrorDialog(
                     *f.software(QStringLiteral("Alpha")),
                     std::make_exception_ptr(FormatError(QStringLiteral("bad bytes")))));
             },
             "alertDialog", false, "okButton"},
            {"about", [&f] { return startTask(f.state().showAboutDialog()); }, "aboutDialog", false,
             "okButton"},
            {"index link", [&f] { return startTask(f.state().showIndexLinkSelectionDialog()); },
             "indexLinkDialog", false, "cancelButton"},
            {"refresh error",
             [&f] {
                 f.server.setFault(QStringLiteral("Resources/packs.csv"), Fault{.status = 500});
                 return startTask(f.state().refresh());
             },
             "alertDialog", true, "okButton"},
            {"connectivity",
             [&f] {
                 f.state().indexLink = unreachableLink();
                 return startTask(f.state().refresh());
             },
             "connectivityDialog", true, "okButton"},
            {"refresh warning",
             [&f] {
                 f.server.setFile(QStringLiteral("Resources/SHA256SUMS"), "# nothing listed\n",
                                  "text/plain");
                 f.state().indexLink = f.server.baseLink();
                 return startTask(f.state().refresh());
             },
             "alertDialog", true, "okButton"},
        };
        for (const Case& c : cases) {
            for (const bool beside : {true, false}) {
                QWidget* focused = QApplication::focusWidget();
                const auto pending = c.open();
                QTRY_VERIFY2(f.topDialog(), c.what);
                QCOMPARE(f.topDialog()->objectName(), QString::fromLatin1(c.dialog));
                // The keyboard is the dialog's, not the screen's beneath.
                QVERIFY2(f.topDialog()->isAncestorOf(QApplication::focusWidget()), c.what);
                if (beside) {
                    f.clickBeside();
                    QVERIFY2(bool(f.topDialog()) != c.dismissible, c.what);
                }
                if (f.topDialog()) {
                    f.clickInDialog(c.closeButton);
                }
                QTRY_VERIFY2(pending->done, c.what);
                QVERIFY2(!f.topDialog(), c.what);
                QCOMPARE(QApplication::focusWidget(), focused);
            }
        }
        f.server.clearFaults();
    }

    void texts() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);

        auto shown = startTask(f.state().showSoftwareErrorDialog(
            *f.software(QStringLiteral("Alpha")),
            std::make_exception_ptr(FormatError(QStringLiteral("bad bytes")))));
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(textOf(f.topDialog(), "dialogTitle"),
                 QStringLiteral("Error while downloading Alpha"));
        QCOMPARE(textOf(f.topDialog(), "message"), QStringLiteral("Error: bad bytes"));
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);

        f.state().indexLink = unreachableLink();
        const QString server = QStringLiteral("127.0.0.1:%1").arg(QUrl(f.state().indexLink).port());
        shown = startTask(f.state().refresh());
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(textOf(f.topDialog(), "dialogTitle"), QStringLiteral("Error while refreshing"));
        QCOMPARE(textOf(f.topDialog(), "advice"),
                 texts::serverNotReached.filled(Language::English, server));
        QVERIFY2(textOf(f.topDialog(), "errorLine").startsWith(QStringLiteral("Error: ")),
                 qPrintable(textOf(f.topDialog(), "errorLine")));
        f.setSystemLocales({QStringLiteral("fr_CA")});
        QCOMPARE(textOf(f.topDialog(), "dialogTitle"),
                 QStringLiteral("Erreur lors du rafraîchissement"));
        QVERIFY(textOf(f.topDialog(), "errorLine").startsWith(QStringLiteral("Erreur : ")));
        QCOMPARE(textOf(f.topDialog(), "advice"),
                 texts::serverNotReached.filled(Language::French, server));
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);

        shown = startTask(f.state().showAboutDialog());
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(textOf(f.topDialog(), "dialogTitle"), QStringLiteral("À propos"));
        QCOMPARE(textOf(f.topDialog(), "maker"), QStringLiteral("Quelmor"));
        QCOMPARE(f.topDialog()->findChild<QLabel*>(QStringLiteral("maker"))->font().weight(),
                 QFont::Bold);
        QCOMPARE(textOf(f.topDialog(), "product"), QStringLiteral("Torvane 1.2.1"));
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);
    }

    // A batch with a success and a failure, then one with a success only.
    void downloadEnd() {
        GuiFixture f;
        f.serveCatalogue();
        f.server.setFault(GuiFixture::setupFile("Bravo"), Fault{.method = "GET", .status = 404});
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f] { f.state().packActivations = {true, true}; });

        f.click("downloadButton");
        // No dialog for Bravo's failure: the end dialog says why.
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"downloadEndDialog");
        DialogPanel* end = f.topDialog();
        QCOMPARE(textOf(end, "dialogTitle"), QStringLiteral("End of downloading"));
        QCOMPARE(textOf(end, "successHeading"), texts::downloadSuccess.english);
        QCOMPARE(colorOf(end, "successHeading"), colors::primary);
        QVERIFY(end->findChild<QWidget*>(QStringLiteral("successHeading"))->font().bold());
        QCOMPARE(textOf(end, "successNames"), QStringLiteral("Alpha\nEcho Fox"));
        QCOMPARE(textOf(end, "failureHeading"), texts::downloadFailure.english);
        QCOMPARE(colorOf(end, "failureHeading"), colors::attention);
        // Delta, not on the index, first: it is known before the batch starts.
        const QStringList failures = textOf(end, "failureNames").split(u'\n');
        QCOMPARE(failures.size(), 2);
        QCOMPARE(failures[0], QStringLiteral("Delta: not found on the index"));
        QVERIFY2(failures[1].startsWith(QStringLiteral("Bravo: HTTP status 404")),
                 qPrintable(failures[1]));
        f.setSystemLocales({QStringLiteral("fr_FR")});
        QTRY_COMPARE(textOf(end, "failureNames").section(u'\n', 0, 0),
                     QStringLiteral("Delta : introuvable sur l'index"));
        QVERIFY(textOf(end, "failureNames")
                    .section(u'\n', 1)
                    .startsWith(QStringLiteral("Bravo : Statut HTTP 404")));
        f.setSystemLocales({QStringLiteral("en_US")});
        f.clickBeside();
        QCOMPARE(f.topDialog(), end);
        f.clickInDialog("okButton");
        QTRY_VERIFY(f.state().succeededDownloads.isEmpty() && f.state().failedDownloads.isEmpty());

        f.server.clearFaults();
        f.click("downloadButton");
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"downloadEndDialog");
        QCOMPARE(textOf(f.topDialog(), "successNames"), QStringLiteral("Bravo"));
        QCOMPARE(textOf(f.topDialog(), "failureNames"),
                 QStringLiteral("Delta: not found on the index"));
        f.clickInDialog("okButton");
        QTRY_COMPARE(f.state().pendingDownloads, 0);
    }

    void indexLink() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const QString before = f.state().indexLink;

        const auto validation = [&f] {
            auto* message = f.topDialog()->findChild<QLabel*>(QStringLiteral("validationMessage"));
            return message->isVisible() ? message->text() : QString();
        };
        const auto type = [&f](const QString& text) {
            auto* field = f.topDialog()->findChild<QLineEdit*>(QStringLiteral("indexLinkField"));
            field->selectAll();
            QTest::keyClicks(field, text);
        };

        f.click("indexLinkAction");
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(textOf(f.topDialog(), "dialogTitle"),
                 QStringLiteral("Index website link selection"));
        // The link in use, selected: typing replaces it, and nothing is wrong before.
        auto* field = f.topDialog()->findChild<QLineEdit*>(QStringLiteral("indexLinkField"));
        QCOMPARE(field->text(), before);
        QCOMPARE(field->selectedText(), before);
        QCOMPARE(validation(), QString());
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(validation(), texts::linkShouldStartWithHTTP.english);
        f.clickInDialog("okButton");
        QVERIFY(f.topDialog());
        type(QStringLiteral("ftp://files.example/"));
        QCOMPARE(validation(), texts::linkShouldStartWithHTTP.english);
        type(QStringLiteral("http://files example/"));
        QCOMPARE(validation(), texts::linkIsNotValid.english);
        f.clickInDialog("okButton");
        QVERIFY(f.topDialog());
        type(QStringLiteral("https://files.example:8443/setups"));
        QCOMPARE(validation(), QString());
        f.clickInDialog("cancelButton");
        QTRY_VERIFY(!f.topDialog());
        QTRY_VERIFY(f.log.lines.contains(QStringLiteral("[INFO] indexLink is now: ") + before));
        QCOMPARE(f.state().indexLink, before);

        f.click("indexLinkAction");
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->findChild<QLineEdit*>(QStringLiteral("indexLinkField"))->text(),
                 before);
        type(QStringLiteral("http://127.0.0.1:8080/setups"));
        f.clickInDialog("okButton");
        QTRY_VERIFY(f.log.lines.contains(
            QStringLiteral("[INFO] indexLink is now: http://127.0.0.1:8080/setups/")));
        QCOMPARE(f.state().indexLink, QStringLiteral("http://127.0.0.1:8080/setups/"));
    }

    // The folder picker opens no larger than the screen leaves free, and on it (run again at
    // twice the scale, where its own size would not fit).
    void folderPickerFitsTheScreen() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());
        f.click("folderAction");
        QFileDialog* picker = nullptr;
        QTRY_VERIFY((picker = f.app->window().findChild<QFileDialog*>(
                         QStringLiteral("folderPicker"))) != nullptr &&
                    picker->isVisible());
        const QRect room = picker->screen()->availableGeometry();
        QVERIFY2(room.contains(picker->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                .arg(picker->frameGeometry().width())
                                .arg(picker->frameGeometry().height())
                                .arg(picker->frameGeometry().x())
                                .arg(picker->frameGeometry().y())
                                .arg(room.width())
                                .arg(room.height())));
        picker->reject();
    }

    // The folder picker is the platform's, in a window of its own, awaited like the others.
    void folderPicker() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const auto picker = [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"folderPicker" && window->isVisible()) {
                    return qobject_cast<QFileDialog*>(window);
                }
            }
            return static_cast<QFileDialog*>(nullptr);
        };
        const QString before = f.state().downloadDirectory.value_or(QString());

        // It opens in the user's Downloads folder (or home), not in the current folder, which
        // for a program started from its shortcut is the program's own.
        const QString downloads =
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        const QString expected = QDir(downloads).exists() ? downloads : QDir::homePath();
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.folder.path()));
        f.click("folderAction");
        QTRY_VERIFY(picker());
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(picker()->directory().absolutePath(), QDir(expected).absolutePath());
        picker()->reject();
        QTRY_VERIFY(!picker());
        QCOMPARE(f.state().downloadDirectory.value_or(QString()), before);

#ifdef Q_OS_WIN
        QSKIP("under Wine, Qt's own folder dialog accepted by a program gives an entry of the "
              "folder rather than the folder");
#endif
        f.click("folderAction");
        QTRY_VERIFY(picker());
        picker()->setDirectory(f.folder.path());
        QMetaObject::invokeMethod(picker(), "accept");
        QTRY_COMPARE(f.state().downloadDirectory.value_or(QString()),
                     f.folder.path() + QLatin1Char('/'));
    }

    // The self-update dialog shows its model: the progress rounded down, the status in orange,
    // "Ok" once the setup is ready, then the confirmation.
    void selfUpdate() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        WidgetDialogs& dialogs = f.app->dialogs();

        // The dialog is up as soon as the task has started.
        const auto open = [&dialogs](SelfUpdateModel& model) {
            return startTask(dialogs.showSelfUpdate(model));
        };
        const auto okButton = [&f] {
            return f.topDialog()->findChild<QPushButton*>(QStringLiteral("okButton"));
        };

        SelfUpdateModel model;
        auto answer = open(model);
        DialogPanel* dialog = f.topDialog();
        QVERIFY(dialog);
        QCOMPARE(textOf(dialog, "dialogTitle"), QStringLiteral("Update in progress..."));
        QCOMPARE(textOf(dialog, "percentage"), QStringLiteral("0%"));
        QVERIFY(!okButton()->isEnabled());
        for (const auto& [fraction, shown] : QList<std::pair<double, QString>>{{0.004, "0%"},
                                                                               {0.009, "0%"},
                                                                               {0.010, "1%"},
                                                                               {0.29, "29%"},
                                                                               {0.376, "37%"},
                                                                               {0.995, "99%"},
                                                                               {1.0, "100%"}}) {
            model.reportProgress(fraction);
            QCOMPARE(textOf(dialog, "percentage"), shown);
        }
        QVERIFY(!dialog->findChild<QWidget*>(QStringLiteral("statusText"))->isVisible());
        model.setStatusText(texts::connectionLost.english);
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("statusText"))->isVisible());
        QCOMPARE(textOf(dialog, "statusText"), texts::connectionLost.english);
        QCOMPARE(colorOf(dialog, "statusText"), colors::attention);
        model.setDownloadFailed(true);
        model.setDownloadFinished(true);
        QVERIFY(!okButton()->isEnabled());
        f.clickInDialog("cancelButton");
        QTRY_COMPARE(answer->value, SelfUpdateAnswer::Cancelled);

        // Ready: "Ok" asks for confirmation over the dialog.
        SelfUpdateModel ready;
        ready.setDownloadFinished(true);
        for (const auto& [confirmBy, expected] : QList<std::pair<QString, SelfUpdateAnswer>>{
                 {"beside", SelfUpdateAnswer::Declined},
                 {"cancelButton", SelfUpdateAnswer::Declined},
                 {"okButton", SelfUpdateAnswer::Confirmed}}) {
            answer = open(ready);
            DialogPanel* update = f.topDialog();
            QVERIFY(update && okButton()->isEnabled());
            f.clickInDialog("okButton");
            QTRY_VERIFY(f.topDialog() && f.topDialog() != update);
            QCOMPARE(f.topDialog()->objectName(), QStringLiteral("confirmCloseDialog"));
            QCOMPARE(textOf(f.topDialog(), "warning"), texts::warningClose.english);
            if (confirmBy == u"beside") {
                f.clickBeside();
            } else {
                f.clickInDialog(qPrintable(confirmBy));
            }
            QTRY_VERIFY(answer->done);
            QCOMPARE(answer->value, expected);
            QTRY_VERIFY(!f.topDialog());
        }

        answer = open(ready);
        f.clickBeside();
        QTRY_COMPARE(answer->value, SelfUpdateAnswer::Dismissed);
    }

    // A dialog is as wide as its texts need, up to its maximum: past that they wrap, and a text
    // that fits shows on as many lines as it has, without a scrollbar.
    void widthFollowsTexts() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);

        const QString shortLine = QStringLiteral("A short line.");
        const QString twoLines = texts::downloadCancelledSelectFolder.english;
        const QString longLine = QStringLiteral("word ").repeated(200).trimmed();
        int previousWidth = 0;
        for (const QString& text : {shortLine, twoLines, longLine}) {
            auto shown = startTask(f.state().showSimpleErrorDialog(
                verbatim(QStringLiteral("Erreur")), verbatim(text)));
            QTRY_VERIFY(f.topDialog());
            DialogPanel* dialog = f.topDialog();
            auto* message = dialog->findChild<QWidget*>(QStringLiteral("message"));
            auto* content = dialog->findChild<QScrollArea*>(QStringLiteral("dialogContent"));
            QTRY_VERIFY(message->isVisible());
            QVERIFY2(dialog->width() > previousWidth, qPrintable(text));
            QVERIFY(dialog->width() <= DialogPanel::maximumCardWidth + 16);
            QVERIFY(dialog->width() < f.app->window().width());
            const int lines = message->height() / message->fontMetrics().lineSpacing();
            if (text == longLine) {
                QVERIFY(lines > 2);
                QCOMPARE(dialog->width(), DialogPanel::maximumCardWidth + 16);
            } else {
                QCOMPARE(lines, static_cast<int>(text.count(u'\n')) + 1);
                QVERIFY(!content->verticalScrollBar()->isVisible());
            }
            previousWidth = dialog->width();
            f.clickInDialog("okButton");
            QTRY_VERIFY(shown->done);
        }
    }

    // Dialogs stacked over one cause darken the window beneath them once.
    void stackedDialogsDarkenOnce() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        const auto corner = [&f] {
            const QImage image = f.app->window().grab().toImage();
            return image.pixelColor(4, image.height() - 4);
        };
        const QColor bare = corner();

        QList<std::shared_ptr<Pending<bool>>> shown;
        for (int i = 0; i < 3; ++i) {
            shown << startTask(f.state().showSimpleErrorDialog(
                verbatim(QStringLiteral("Erreur")), verbatim(QStringLiteral("Cannot write"))));
            QTRY_COMPARE(f.app->window().findChildren<DialogBarrier*>().size(), i + 1);
        }
        const QColor darkened = corner();
        QVERIFY(darkened.lightness() < bare.lightness());
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown[2]->done);
        QCOMPARE(corner(), darkened);
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown[1]->done);
        QCOMPARE(corner(), darkened);
        QVERIFY(darkened.lightness() > 40);
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown[0]->done);
        QTRY_COMPARE(corner(), bare);
    }

    // A quick double click finishes a dialog twice in one turn of the event loop (its button, then
    // the barrier): the first answer counts and the waiter resumes once.
    void finishedTwiceInOneTurn() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);

        for (const auto& [first, second] : QList<std::pair<int, int>>{
                 {QDialog::Accepted, QDialog::Rejected}, {QDialog::Rejected, QDialog::Accepted}}) {
            auto answer = startTask(f.app->dialogs().confirmClose());
            QTRY_VERIFY(f.topDialog());
            DialogPanel* dialog = f.topDialog();
            dialog->done(first);
            dialog->done(second);
            QTRY_VERIFY(answer->done);
            QCOMPARE(*answer->value, first == QDialog::Accepted);
            QTRY_VERIFY(!f.topDialog());
        }
    }

    // The index cannot be reached: the connection is lost, in orange, and only cancel is left.
    void selfUpdateOnUnreachableIndex() {
        GuiFixture f;
        f.serveCatalogue();
        f.start();
        QTRY_VERIFY(!f.state().isRefreshing);
        f.state().setState([&f] {
            f.state().catalogueLink = unreachableLink();
            f.state().updateSetupName = QStringLiteral("Resources/Setup_Torvane_9.0.exe");
        });
        f.click("updateIndicator");
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        QCOMPARE(textOf(dialog, "statusText"), texts::connectionLost.english);
        QCOMPARE(colorOf(dialog, "statusText"), colors::attention);
        QCOMPARE(textOf(dialog, "percentage"), QStringLiteral("0%"));
        // It says it failed, and keeps only the button that closes it.
        QTRY_COMPARE(dialog->findChild<WrappedText*>(QStringLiteral("dialogTitle"))->text(),
                     QStringLiteral("The update failed"));
        QCOMPARE(dialog->findChild<LinearProgress*>()->color(), colors::attention);
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->isVisible());
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(),
                 QStringLiteral("Close"));
        f.clickInDialog("cancelButton");
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(f.runner.runs.isEmpty());
        QVERIFY(f.app->window().isVisible());
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
