#pragma once

#include "state/dialogs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <exception>
#include <functional>
#include <optional>

// Dialogs that record what was shown, rendered in one language, and answer as the test tells.
// Every dialog closes at once unless the test holds it open.
class ScriptedDialogs : public torvane::Dialogs {
public:
    struct Shown {
        QString kind; // "simple error", "connectivity", "refresh error", "download end", ...
        QString title;
        QString text;
    };

    explicit ScriptedDialogs(torvane::Language language = torvane::Language::English)
        : m_language(language) {}

    // The language the dialogs' texts are recorded in.
    void setLanguage(torvane::Language language) { m_language = language; }

    QList<Shown> shown;
    // Why each software the last download end dialog lists as not downloaded was not, by name.
    QHash<QString, QString> endReasons;
    // Answers of chooseFolder(), in order; nothing is chosen once they run out.
    std::deque<std::optional<QString>> folderChoices;
    // chooseFolder() throws this when set.
    std::exception_ptr folderChoiceFailure;
    // How the self-update dialog is left (dismissed once they run out). Confirmed and Declined
    // press "Ok" once the download has ended and answer the confirmation; when "Ok" stays
    // disabled the dialog is cancelled instead.
    std::deque<torvane::SelfUpdateAnswer> selfUpdateAnswers;
    // Called when "Ok" is pressed on an installable setup, before the confirmation is answered.
    std::function<void()> beforeConfirming;
    // Answers of confirmClose() asked directly; "Ok" once they run out.
    std::deque<bool> confirmAnswers;
    // Answers of chooseIndexLink(); cancelled once they run out.
    std::deque<std::optional<QString>> indexLinkAnswers;

    QStringList kinds() const;

    QCoro::Task<> showSimpleError(torvane::Text title, torvane::Text text) override;
    QCoro::Task<> showConnectivity(torvane::Text title, torvane::Text advice,
                                   torvane::Text errorMessage) override;
    QCoro::Task<> showWarning(torvane::Text title, torvane::Text text) override;
    QCoro::Task<> showRefreshError(QString errorMessage) override;
    QCoro::Task<> showDownloadEnd(QStringList succeeded, torvane::NotDownloadedList failed,
                                  QStringList cancelled) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<torvane::SelfUpdateAnswer> showSelfUpdate(torvane::SelfUpdateModel& model) override;
    QCoro::Task<bool> confirmClose() override;
    QCoro::Task<std::optional<QString>> chooseIndexLink(QString current) override;
    QCoro::Task<> showAbout() override;

private:
    torvane::Language m_language;
};
