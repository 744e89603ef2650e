#include "dialogs/widget_dialogs.h"

#include "dialogs/about_dialog.h"
#include "dialogs/alert_dialog.h"
#include "dialogs/confirm_close_dialog.h"
#include "dialogs/connectivity_dialog.h"
#include "dialogs/dialog_barrier.h"
#include "dialogs/download_end_dialog.h"
#include "dialogs/index_link_dialog.h"
#include "dialogs/self_update_dialog.h"
#include "download/completion.h"
#include "text/localized_texts.h"
#include "window/language_scope.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

#include <memory>

namespace torvane::gui {

namespace {

// Where the folder picker opens: the user's Downloads folder, or home without one. Never the
// current folder, which for a program started from its shortcut is the program's own: a single
// click there would download into it, and install-all would then find Torvane's programs.
QString pickerStartFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir(downloads).exists()) {
        return downloads;
    }
    return QDir::homePath();
}

// Waits until `dialog` is finished and returns the result it first finished with. A quick double
// click can finish a dialog twice in one turn of the event loop (its button, then the barrier);
// the later ones change nothing. A dialog destroyed unfinished (its window gone) ends the wait as
// rejected, so that whoever waits for it ends too. The completion belongs to this wait, not to
// the dialog: it must outlive the resumption of its waiter.
QCoro::Task<int> firstFinish(QDialog* dialog) {
    const auto closed = std::make_shared<Completion>();
    auto result = std::make_shared<int>(QDialog::Rejected);
    QObject::connect(dialog, &QDialog::finished, closed.get(),
                     [completion = closed.get(), result](int code) {
                         if (completion->fulfil()) {
                             *result = code;
                         }
                     });
    QObject::connect(dialog, &QObject::destroyed, closed.get(),
                     [completion = closed.get()] { completion->fulfil(); });
    QCoro::Task<> closing = closed->wait();
    co_await closing;
    co_return *result;
}

// Never larger than the screen leaves free, nor off it, as the window: its buttons stay in reach
// on a small screen or at a large scale.
void fitIntoScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) {
        return;
    }
    const QRect room = screen->availableGeometry();
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    // Not framed yet by the window manager: room for its title bar and borders all the same.
    if (frame.isEmpty()) {
        const int border = 4;
        frame =
            QSize(2 * border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
    const QSize fitting = (room.size() - frame).boundedTo(window->size());
    window->setMinimumSize(window->minimumSize().boundedTo(fitting));
    window->resize(fitting);
    const QSize outer = fitting + frame;
    window->move(room.left() + (room.width() - outer.width()) / 2,
                 room.top() + (room.height() - outer.height()) / 2);
}

} // namespace

WidgetDialogs::WidgetDialogs(QWidget& host, LanguageScope& language)
    : m_host(host)
    , m_language(language) {}

QPointer<QWidget> WidgetDialogs::focusedControl() const {
    return m_host.window()->focusWidget();
}

void WidgetDialogs::restoreFocus(const QPointer<QWidget>& focused) {
    QWidget* target = focused && focused->isVisible() && focused->isEnabled()
                          ? focused.data()
                          : m_fallbackFocus.data();
    // A window of its own, such as the folder picker, can leave the application without an
    // active window though the window manager gives this one the keyboard again: keys would then
    // reach a control that shows no focus.
    QWidget* window = m_host.window();
    if (window->isVisible() && !window->isActiveWindow()) {
        window->activateWindow();
        if (!QApplication::activeWindow()) {
            QApplication::setActiveWindow(window);
        }
    }
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

DialogPanel* WidgetDialogs::guarded(DialogPanel* panel) const {
    panel->setKeyGuard(m_reportKeyGuard);
    return panel;
}

QCoro::Task<int> WidgetDialogs::present(DialogPanel* panel) {
    // The keyboard goes back where it was once the dialog is closed.
    const QPointer<QWidget> focused = focusedControl();
    auto* barrier = new DialogBarrier(m_host, panel);
    panel->setLanguage(m_language.language());
    connect(&m_language, &LanguageScope::languageChanged, panel, &DialogPanel::setLanguage);
    QCoro::Task<int> closing = firstFinish(panel);
    barrier->show();
    barrier->raise();
    panel->open();
    // The window, and these dialogs with it, may be gone by the end of the wait.
    const QPointer<WidgetDialogs> self(this);
    const QPointer<DialogBarrier> shownBarrier(barrier);
    const int result = co_await closing;
    if (!self || !shownBarrier) {
        co_return result;
    }
    barrier->hide();
    restoreFocus(focused);
    // The caller may still read the dialog's answer; it goes at the next turn of the loop.
    barrier->deleteLater();
    co_return result;
}

QCoro::Task<> WidgetDialogs::showSimpleError(Text title, Text text) {
    QCoro::Task<int> shown =
        present(guarded(new AlertDialog(std::move(title), std::move(text), false)));
    co_await shown;
}

QCoro::Task<> WidgetDialogs::showWarning(Text title, Text text) {
    QCoro::Task<int> shown =
        present(guarded(new AlertDialog(std::move(title), std::move(text), true)));
    co_await shown;
}

QCoro::Task<> WidgetDialogs::showConnectivity(Text title, Text advice, Text errorMessage) {
    QCoro::Task<int> shown = present(guarded(
        new ConnectivityDialog(std::move(title), std::move(advice), std::move(errorMessage))));
    co_await shown;
}

QCoro::Task<> WidgetDialogs::showRefreshError(QString errorMessage) {
    Text line = [message = std::move(errorMessage)](Language language) {
        return texts::error.get(language) + texts::colon.get(language) + message;
    };
    QCoro::Task<int> shown = present(
        guarded(new AlertDialog(localized(texts::errorWhileRefreshing), std::move(line), true)));
    co_await shown;
}

QCoro::Task<> WidgetDialogs::showDownloadEnd(QStringList succeeded, NotDownloadedList failed,
                                             QStringList cancelled) {
    QCoro::Task<int> shown = present(guarded(
        new DownloadEndDialog(std::move(succeeded), std::move(failed), std::move(cancelled))));
    co_await shown;
}

QCoro::Task<std::optional<QString>> WidgetDialogs::chooseFolder() {
    // The platform's folder picker, in its own window over this one.
    auto* picker = new QFileDialog(m_host.window());
    picker->setObjectName(QStringLiteral("folderPicker"));
    picker->setFileMode(QFileDialog::Directory);
    picker->setOption(QFileDialog::ShowDirsOnly);
    picker->setDirectory(pickerStartFolder());
    const QPointer<QWidget> focused = focusedControl();
    QCoro::Task<int> closing = firstFinish(picker);
    picker->open();
    fitIntoScreen(picker);
    const QPointer<WidgetDialogs> self(this);
    const QPointer<QFileDialog> shownPicker(picker);
    const int result = co_await closing;
    if (!self || !shownPicker) {
        co_return std::nullopt;
    }
    restoreFocus(focused);
    std::optional<QString> chosen;
    if (result == QDialog::Accepted && !picker->selectedFiles().isEmpty()) {
        chosen = picker->selectedFiles().constFirst();
    }
    picker->deleteLater();
    co_return chosen;
}

QCoro::Task<SelfUpdateAnswer> WidgetDialogs::showSelfUpdate(SelfUpdateModel& model) {
    auto* dialog = new SelfUpdateDialog(model);
    connect(dialog, &SelfUpdateDialog::installRequested, this,
            [this, dialog] { confirmInstall(dialog); });
    QCoro::Task<int> shown = present(dialog);
    const int result = co_await shown;
    switch (result) {
    case SelfUpdateDialog::Cancelled:
        co_return SelfUpdateAnswer::Cancelled;
    case SelfUpdateDialog::Confirmed:
        co_return SelfUpdateAnswer::Confirmed;
    case SelfUpdateDialog::Declined:
        co_return SelfUpdateAnswer::Declined;
    default:
        co_return SelfUpdateAnswer::Dismissed;
    }
}

QCoro::Task<> WidgetDialogs::confirmInstall(QPointer<SelfUpdateDialog> dialog) {
    QCoro::Task<bool> confirming = confirmClose();
    const bool confirmed = co_await confirming;
    if (dialog) {
        dialog->done(confirmed ? SelfUpdateDialog::Confirmed : SelfUpdateDialog::Declined);
    }
}

QCoro::Task<bool> WidgetDialogs::confirmClose() {
    QCoro::Task<int> shown = present(new ConfirmCloseDialog(texts::warningClose));
    const int result = co_await shown;
    co_return result == QDialog::Accepted;
}

QCoro::Task<bool> WidgetDialogs::confirmCloseDuringDownloads() {
    QCoro::Task<int> shown = present(new ConfirmCloseDialog(texts::warningCloseDuringDownloads));
    const int result = co_await shown;
    co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<QString>> WidgetDialogs::chooseIndexLink(QString current) {
    auto* dialog = new IndexLinkDialog(current);
    QCoro::Task<int> shown = present(dialog);
    const int result = co_await shown;
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return dialog->enteredLink();
}

QCoro::Task<> WidgetDialogs::showAbout() {
    QCoro::Task<int> shown = present(new AboutDialog);
    co_await shown;
}

} // namespace torvane::gui
