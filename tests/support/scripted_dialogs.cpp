#include "scripted_dialogs.h"

#include "state/self_update_model.h"
#include "text/localized_texts.h"

#include <qcoro/qcorosignal.h>

using namespace torvane;

QStringList ScriptedDialogs::kinds() const {
    QStringList result;
    for (const Shown& dialog : shown) {
        result << dialog.kind;
    }
    return result;
}

QCoro::Task<> ScriptedDialogs::showSimpleError(Text title, Text text) {
    shown.append({QStringLiteral("simple error"), title(m_language), text(m_language)});
    co_return;
}

QCoro::Task<> ScriptedDialogs::showWarning(Text title, Text text) {
    shown.append({QStringLiteral("warning"), title(m_language), text(m_language)});
    co_return;
}

QCoro::Task<> ScriptedDialogs::showConnectivity(Text title, Text advice, Text errorMessage) {
    shown.append({QStringLiteral("connectivity"), title(m_language),
                  advice(m_language) + QLatin1Char('\n') + texts::error.get(m_language) +
                      texts::colon.get(m_language) + errorMessage(m_language)});
    co_return;
}

QCoro::Task<> ScriptedDialogs::showRefreshError(QString errorMessage) {
    shown.append({QStringLiteral("refresh error"), texts::errorWhileRefreshing.get(m_language),
                  texts::error.get(m_language) + texts::colon.get(m_language) + errorMessage});
    co_return;
}

QCoro::Task<> ScriptedDialogs::showDownloadEnd(QStringList succeeded, NotDownloadedList failed,
                                               QStringList cancelled) {
    QStringList failedNames;
    endReasons.clear();
    for (const NotDownloaded& software : failed) {
        failedNames << software.name;
        endReasons.insert(software.name, software.reason(m_language));
    }
    QString text =
        QStringLiteral("succeeded: %1; failed: %2")
            .arg(succeeded.join(QStringLiteral(", ")), failedNames.join(QStringLiteral(", ")));
    if (!cancelled.isEmpty()) {
        text += QStringLiteral("; cancelled: ") + cancelled.join(QStringLiteral(", "));
    }
    shown.append({QStringLiteral("download end"), texts::downloadEnd.get(m_language), text});
    co_return;
}

QCoro::Task<std::optional<QString>> ScriptedDialogs::chooseFolder() {
    shown.append({QStringLiteral("folder choice"), {}, {}});
    if (folderChoiceFailure) {
        std::rethrow_exception(folderChoiceFailure);
    }
    if (folderChoices.empty()) {
        co_return std::nullopt;
    }
    const std::optional<QString> choice = folderChoices.front();
    folderChoices.pop_front();
    co_return choice;
}

QCoro::Task<SelfUpdateAnswer> ScriptedDialogs::showSelfUpdate(SelfUpdateModel& model) {
    SelfUpdateAnswer answer =
        selfUpdateAnswers.empty() ? SelfUpdateAnswer::Dismissed : selfUpdateAnswers.front();
    if (!selfUpdateAnswers.empty()) {
        selfUpdateAnswers.pop_front();
    }
    // "Ok" can only be pressed once the outcome is known; a failed start never gets there.
    const bool pressesOk =
        answer == SelfUpdateAnswer::Confirmed || answer == SelfUpdateAnswer::Declined;
    if (pressesOk && !model.downloadFinished() && model.statusText().isEmpty()) {
        co_await qCoro(&model, &SelfUpdateModel::downloadFinishedChanged);
    }
    shown.append({QStringLiteral("self-update"), texts::updateInProgress.get(m_language),
                  model.statusText()});
    if (pressesOk) {
        if (!model.canInstall()) {
            co_return SelfUpdateAnswer::Cancelled;
        }
        if (beforeConfirming) {
            beforeConfirming();
        }
        shown.append({QStringLiteral("confirmation"), {}, texts::warningClose.get(m_language)});
    }
    co_return answer;
}

QCoro::Task<bool> ScriptedDialogs::confirmClose() {
    shown.append({QStringLiteral("confirmation"), {}, texts::warningClose.get(m_language)});
    const bool answer = confirmAnswers.empty() || confirmAnswers.front();
    if (!confirmAnswers.empty()) {
        confirmAnswers.pop_front();
    }
    co_return answer;
}

QCoro::Task<std::optional<QString>> ScriptedDialogs::chooseIndexLink(QString) {
    shown.append({QStringLiteral("index link"), texts::indexLinkSelection.get(m_language), {}});
    if (indexLinkAnswers.empty()) {
        co_return std::nullopt;
    }
    const std::optional<QString> answer = indexLinkAnswers.front();
    indexLinkAnswers.pop_front();
    co_return answer;
}

QCoro::Task<> ScriptedDialogs::showAbout() {
    shown.append({QStringLiteral("about"), texts::about.get(m_language), {}});
    co_return;
}
