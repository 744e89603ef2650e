#pragma once

#include "state/dialogs.h"

namespace torvane::cli {

// The dialogs of the flows, on the console: messages go to standard error, nothing is asked
// (no folder is chosen, the self-update installs once its setup has passed its check).
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(Language language);

    // A refresh error or a connectivity failure was shown.
    bool failureShown() const { return m_failureShown; }
    // The lists of the last download end dialog.
    const QStringList& succeeded() const { return m_succeeded; }
    const QStringList& failed() const { return m_failed; }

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
    Language m_language;
    bool m_failureShown = false;
    QStringList m_succeeded;
    QStringList m_failed;
};

} // namespace torvane::cli
