#pragma once

#include "state/dialogs.h"

namespace torvane::cli {

// The dialogs of the flows, on the console: messages go to standard error, nothing is asked
// (no folder is chosen, the self-update installs once its setup has passed its check).
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(Language language);

    // How many error dialogs (simple, connectivity, refresh) have been shown: a flow that shows
    // one has failed, at least in part.
    int errorsShown() const { return m_errorsShown; }
    // What the last download end dialog says was downloaded.
    const QStringList& succeeded() const { return m_succeeded; }
    // The warnings shown, in the order they were, for a report that carries them.
    const QStringList& warnings() const { return m_warnings; }

    QCoro::Task<> showSimpleError(Text title, Text text) override;
    QCoro::Task<> showConnectivity(Text title, Text advice, Text errorMessage) override;
    QCoro::Task<> showWarning(Text title, Text text) override;
    QCoro::Task<> showRefreshError(QString errorMessage) override;
    QCoro::Task<> showDownloadEnd(QStringList succeeded, NotDownloadedList failed,
                                  QStringList cancelled) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<SelfUpdateAnswer> showSelfUpdate(SelfUpdateModel& model) override;
    QCoro::Task<bool> confirmClose() override;
    QCoro::Task<std::optional<QString>> chooseIndexLink(QString current) override;
    QCoro::Task<> showAbout() override;

private:
    Language m_language;
    int m_errorsShown = 0;
    QStringList m_succeeded;
    QStringList m_warnings;
};

} // namespace torvane::cli
