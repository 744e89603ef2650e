#include "dialogs/widget_dialogs.h"
#include "gui_fixture.h"
#include "net/errors.h"
#include "state/self_update_model.h"
#include "text/localized_texts.h"
#include "widgets/wrapped_text.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace torvane;
using namespace torvane::gui;

namespace {

const QString unbroken = QStringLiteral("A") + QString(148, u'b') + QStringLiteral("Z");

QStringList numbered(const QString& stem, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << QStringLiteral("%1 %2").arg(stem).arg(i);
    }
    return names;
}

QScrollArea* contentOf(DialogPanel* dialog) {
    return dialog->findChild<QScrollArea*>(QStringLiteral("dialogContent"));
}

// What of `text` is not shown whole, or nothing: every line lies within the text's width, the
// text shows all its lines, and the text lies where the dialog shows it, in its content (which
// scrolls as far as it reaches) or above it for the title.
// The software a batch could not download, each for the same short reason.
NotDownloadedList notDownloaded(const QStringList& names) {
    NotDownloadedList list;
    for (const QString& name : names) {
        list.append({name, verbatim(QStringLiteral("HTTP status 404"))});
    }
    return list;
}

QString cutOf(DialogPanel* dialog, WrappedText* text) {
    if (!text || !text->isVisible()) {
        return QStringLiteral("not shown");
    }
    const QWidget* viewport = text->viewport();
    QAbstractTextDocumentLayout* layout = text->document()->documentLayout();
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.bottom() > viewport->height() + 0.5) {
            return QStringLiteral("below the text: ") + block.text();
        }
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            if (box.left() + line.x() + line.naturalTextWidth() > viewport->width() + 0.5) {
                return QStringLiteral("cut on the right: ") + block.text();
            }
        }
    }
    QScrollArea* content = contentOf(dialog);
    QWidget* inner = content->widget();
    if (!inner->isAncestorOf(text)) {
        return dialog->rect().contains(text->geometry()) ? QString()
                                                         : QStringLiteral("outside the dialog");
    }
    const QRect placed(text->mapTo(inner, QPoint(0, 0)), text->size());
    if (!inner->rect().contains(placed) || content->viewport()->width() < inner->width()) {
        return QStringLiteral("outside the content");
    }
    if (content->verticalScrollBar()->maximum() + content->viewport()->height() < inner->height()) {
        return QStringLiteral("out of the scrolling's reach");
    }
    return {};
}

} // namespace

class TestDialogsLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endDialogShowsEveryName_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("succeeded");
        QTest::addColumn<QStringList>("failed");
        const QStringList wrapping{
            QStringLiteral(
                "Graphical Environment for Statistical Computing and Data Visualisation"),
            QStringLiteral("Integrated Development Environment for Embedded Systems Programming")};
        for (const QString& locale : {QStringLiteral("en_US"), QStringLiteral("fr_FR")}) {
            const QByteArray tag = locale.toLatin1();
            QTest::newRow(tag + " unbroken beside wrapping")
                << locale << (QStringList{wrapping[0], unbroken} + wrapping) << QStringList{};
            QTest::newRow(tag + " 31 successes, the cancelled after them")
                << locale << numbered(QStringLiteral("Software"), 31)
                << (QStringList{unbroken} + numbered(QStringLiteral("Cancelled"), 3));
            QTest::newRow(tag + " 14 successes, unbroken failures")
                << locale << (numbered(QStringLiteral("Setup"), 13) << unbroken)
                << QStringList{unbroken + unbroken, QStringLiteral("微信") + QString(80, u'字')};
        }
    }

    // However long and many the names, each one lies whole where the content shows it or scrolls
    // to it.
    void endDialogShowsEveryName() {
        QFETCH(QString, locale);
        QFETCH(QStringList, succeeded);
        QFETCH(QStringList, failed);
        GuiFixture f;
        f.systemLocales = {locale};
        QVERIFY(f.startRefreshed());

        // The failures once more as cancelled, a third section as long.
        auto shown =
            startTask(f.app->dialogs().showDownloadEnd(succeeded, notDownloaded(failed), failed));
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        QVERIFY(dialog->width() <= DialogPanel::maximumCardWidth + 16);
        // A software not downloaded says why after its name.
        QStringList failedLines;
        for (const QString& name : failed) {
            failedLines << name + texts::colon.get(resolveLanguage({locale})) +
                               QStringLiteral("HTTP status 404");
        }
        for (const auto& [name, list] :
             {std::pair{"successNames", succeeded}, std::pair{"failureNames", failedLines},
              std::pair{"cancelledNames", failed}}) {
            auto* names = dialog->findChild<WrappedText*>(QString::fromLatin1(name));
            if (list.isEmpty()) {
                QVERIFY(!names);
                continue;
            }
            QCOMPARE(names->text(), list.join(QLatin1Char('\n')));
            QCOMPARE(names->document()->blockCount(), list.size());
            QTRY_VERIFY2(cutOf(dialog, names).isEmpty(), qPrintable(cutOf(dialog, names)));
        }
        // A wrapped name goes on under itself, further in than the names begin.
        auto* names = dialog->findChild<WrappedText*>(QStringLiteral("successNames"));
        int wrapped = 0;
        for (QTextBlock block = names->document()->begin(); block.isValid(); block = block.next()) {
            if (block.layout()->lineCount() > 1) {
                ++wrapped;
                QVERIFY(block.layout()->lineAt(1).x() > block.layout()->lineAt(0).x());
            }
        }
        QVERIFY(wrapped > 0 || !succeeded.contains(unbroken));
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);
    }

    void endDialogHasNoNeedlessScrollbar_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("succeeded");
        QTest::addColumn<QStringList>("failed");
        const QStringList wrapping{
            QStringLiteral(
                "Graphical Environment for Statistical Computing and Data Visualisation"),
            QStringLiteral("Integrated Development Environment for Embedded Systems Programming"),
            QStringLiteral("Open Source Vector Graphics Editor with Extended Typography Support"),
            QStringLiteral("Office Suite")};
        for (const QString& locale : {QStringLiteral("en_US"), QStringLiteral("fr_FR")}) {
            const QByteArray tag = locale.toLatin1();
            QTest::newRow(tag + " six names")
                << locale << numbered(QStringLiteral("Setup"), 6) << QStringList{};
            QTest::newRow(tag + " wrapping names, both lists")
                << locale << wrapping << QStringList{wrapping[0], QStringLiteral("Office Suite")};
        }
    }

    // A short report shows whole, without a scrollbar, and a heading keeps its colon with its
    // last word.
    void endDialogHasNoNeedlessScrollbar() {
        QFETCH(QString, locale);
        QFETCH(QStringList, succeeded);
        QFETCH(QStringList, failed);
        GuiFixture f;
        f.systemLocales = {locale};
        QVERIFY(f.startRefreshed());

        auto shown =
            startTask(f.app->dialogs().showDownloadEnd(succeeded, notDownloaded(failed), {}));
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        QScrollArea* content = contentOf(dialog);
        QTRY_VERIFY(!content->verticalScrollBar()->isVisible() &&
                    content->widget()->height() <= content->viewport()->height() &&
                    content->viewport()->width() == content->width());
        for (const char* name : {"successHeading", "failureHeading"}) {
            auto* heading = dialog->findChild<WrappedText*>(QString::fromLatin1(name));
            if (!heading) {
                continue;
            }
            QTRY_VERIFY2(cutOf(dialog, heading).isEmpty(), qPrintable(cutOf(dialog, heading)));
            const QTextBlock block = heading->document()->begin();
            const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
            QVERIFY2(block.text().mid(last.textStart(), last.textLength()).trimmed().size() > 1,
                     qPrintable(block.text()));
        }
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);
    }

    // A name without a blank, wider than the dialog, wraps inside itself in the title and in the
    // message.
    void unbrokenNameInSoftwareError() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());

        const QString name = QString(150, u'n');
        Software software(name, QStringLiteral("Setup_%1_1.0.exe").arg(name), {});
        auto shown = startTask(f.state().showSoftwareErrorDialog(
            software, std::make_exception_ptr(FormatError(QStringLiteral("/tmp/") + name))));
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        auto* title = dialog->findChild<WrappedText*>(QStringLiteral("dialogTitle"));
        auto* message = dialog->findChild<WrappedText*>(QStringLiteral("message"));
        QCOMPARE(title->text(), QStringLiteral("Error while downloading ") + name);
        QCOMPARE(message->text(), QStringLiteral("Error: /tmp/") + name);
        QTRY_VERIFY2(cutOf(dialog, title).isEmpty(), qPrintable(cutOf(dialog, title)));
        QTRY_VERIFY2(cutOf(dialog, message).isEmpty(), qPrintable(cutOf(dialog, message)));
        QVERIFY(title->document()->begin().layout()->lineCount() > 1);
        f.clickInDialog("okButton");
        QTRY_VERIFY(shown->done);
    }

    void indexLinkFieldShowsWhole_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << QStringLiteral("en_US");
        QTest::newRow("French") << QStringLiteral("fr_FR");
    }

    // The empty field shows its whole hint; a long link scrolls to the cursor at its end.
    void indexLinkFieldShowsWhole() {
        QFETCH(QString, locale);
        GuiFixture f;
        f.systemLocales = {locale};
        QVERIFY(f.startRefreshed());

        auto shown = startTask(f.state().showIndexLinkSelectionDialog());
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("indexLinkField"));
        QWidget* viewport = contentOf(dialog)->viewport();
        QVERIFY(dialog->width() <= DialogPanel::maximumCardWidth + 16);
        const QRect placed(field->mapTo(viewport, QPoint(0, 0)), field->size());
        QVERIFY2(
            viewport->rect().contains(placed),
            qPrintable(QStringLiteral("%1 in %2 wide").arg(placed.right()).arg(viewport->width())));
        QVERIFY(field->fontMetrics().horizontalAdvance(field->placeholderText()) <
                field->contentsRect().width());

        const QString link = QStringLiteral("http://127.0.0.1/") +
                             QStringLiteral("setups/").repeated(20) + QStringLiteral("end.exe");
        QTest::keyClicks(field, link);
        QCOMPARE(field->text(), link);
        // The field scrolls when it is drawn.
        const auto cursor = [field] {
            return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        };
        QTRY_VERIFY2(field->rect().contains(cursor()),
                     qPrintable(QStringLiteral("cursor at %1").arg(cursor().x())));
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(shown->done);
    }

    // An update that fails once downloaded shows its reason at once, and cancel closes it.
    void failedUpdateShowsItsReason() {
        GuiFixture f;
        QVERIFY(f.startRefreshed());

        SelfUpdateModel model;
        auto answer = startTask(f.app->dialogs().showSelfUpdate(model));
        QTRY_VERIFY(f.topDialog());
        DialogPanel* dialog = f.topDialog();
        model.reportProgress(1.0);
        model.setDownloadFailed(true);
        model.setStatusText(QStringLiteral("The signature of Setup_Torvane_9.0.exe cannot be "
                                           "read: the server answered 404 Not Found for "
                                           "Resources/Setup_Torvane_9.0.exe.minisig"));
        model.setDownloadFinished(true);
        auto* status = dialog->findChild<WrappedText*>(QStringLiteral("statusText"));
        QScrollArea* content = contentOf(dialog);
        const auto inView = [content, status] {
            return content->viewport()->rect().contains(
                QRect(status->mapTo(content->viewport(), QPoint(0, 0)), status->size()));
        };
        QTRY_VERIFY(status->isVisible() && inView());
        QTRY_VERIFY2(cutOf(dialog, status).isEmpty(), qPrintable(cutOf(dialog, status)));
        QVERIFY(!content->verticalScrollBar()->isVisible());
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->isEnabled());
        f.clickInDialog("cancelButton");
        QTRY_COMPARE(answer->value, SelfUpdateAnswer::Cancelled);
    }
};

QTEST_MAIN(TestDialogsLayout)
#include "test_dialogs_layout.moc"
