#pragma once

#include "state/dialogs.h"

#include <QObject>
#include <QPointer>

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

    QCoro::Task<> showSimpleError(Text title, Text text) override;
    QCoro::Task<> showConnectivity(Text title, QString errorMessage) override;
    QCoro::Task<> showRefreshError(QString errorMessage) override;
    QCoro::Task<> showDownloadEnd(QStringList succeeded, QStringList failed) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<SelfUpdateAnswer> showSelfUpdate(SelfUpdateModel& model) override;
    QCoro::Task<bool> confirmClose() override;
    QCoro::Task<std::optional<QString>> chooseIndexLink() override;
    QCoro::Task<> showAbout() override;

private:
    // Shows the dialog over everything else and gives its result once it is closed.
    QCoro::Task<int> present(DialogPanel* panel);
    QCoro::Task<> confirmInstall(QPointer<SelfUpdateDialog> dialog);

    QWidget& m_host;
    LanguageScope& m_language;
};

} // namespace torvane::gui
