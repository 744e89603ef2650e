#pragma once

#include "state/dialogs.h"

#include <QObject>
#include <QPointer>

#include <chrono>

class QWidget;

namespace torvane::gui {

class DialogPanel;
class LanguageScope;
class SelfUpdateDialog;

// The flows' dialogs, drawn inside the window over a barrier and awaited without a nested event
// loop. Every open dialog follows the window's language.
class WidgetDialogs : public QObject, public Dialogs {
    Q_OBJECT
public:
    WidgetDialogs(QWidget& host, LanguageScope& language);

    // How long a report (an error, the end of a batch), which opens by itself while the user may
    // be typing, takes no key.
    void setReportKeyGuard(std::chrono::milliseconds guard) { m_reportKeyGuard = guard; }

    QCoro::Task<> showSimpleError(Text title, Text text) override;
    QCoro::Task<> showConnectivity(Text title, Text advice, Text errorMessage) override;
    QCoro::Task<> showWarning(Text title, Text text) override;
    QCoro::Task<> showRefreshError(QString errorMessage) override;
    QCoro::Task<> showDownloadEnd(QStringList succeeded, NotDownloadedList failed,
                                  QStringList cancelled) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<SelfUpdateAnswer> showSelfUpdate(SelfUpdateModel& model) override;
    QCoro::Task<bool> confirmClose() override;
    // Whether to close the window while a batch runs; true for "Ok".
    QCoro::Task<bool> confirmCloseDuringDownloads();
    QCoro::Task<std::optional<QString>> chooseIndexLink(QString current) override;
    QCoro::Task<> showAbout() override;

    // What takes the keyboard when a dialog closes and the control that had it before is gone,
    // hidden or disabled.
    void setFallbackFocus(QWidget* widget) { m_fallbackFocus = widget; }

private:
    // Shows the dialog over everything else and gives its result once it is closed.
    QCoro::Task<int> present(DialogPanel* panel);
    // `panel` with the key guard of a report.
    DialogPanel* guarded(DialogPanel* panel) const;
    QCoro::Task<> confirmInstall(QPointer<SelfUpdateDialog> dialog);
    // The control of the window that has the keyboard, or last had it while another window was
    // active.
    QPointer<QWidget> focusedControl() const;
    // Gives the keyboard back to the window, to `focused` when it can still take it.
    void restoreFocus(const QPointer<QWidget>& focused);

    QWidget& m_host;
    LanguageScope& m_language;
    QPointer<QWidget> m_fallbackFocus;
    std::chrono::milliseconds m_reportKeyGuard{500};
};

} // namespace torvane::gui
