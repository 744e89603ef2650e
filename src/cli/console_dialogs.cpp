#include "console_dialogs.h"

#include "console.h"
#include "state/self_update_model.h"
#include "text/control_characters.h"
#include "text/localized_texts.h"

#include <qcoro/qcorosignal.h>

namespace torvane::cli {

ConsoleDialogs::ConsoleDialogs(Language language)
    : m_language(language) {}

QCoro::Task<> ConsoleDialogs::showSimpleError(Text title, Text text) {
    ++m_errorsShown;
    printErr(escapeControlCharacters(title(m_language) + QStringLiteral(": ") + text(m_language),
                                     u"\n") +
             u'\n');
    co_return;
}

QCoro::Task<> ConsoleDialogs::showWarning(Text title, Text text) {
    m_warnings << text(m_language);
    printWarningLine(title(m_language), text(m_language));
    co_return;
}

QCoro::Task<> ConsoleDialogs::showConnectivity(Text title, Text advice, Text errorMessage) {
    ++m_errorsShown;
    printErr(escapeControlCharacters(title(m_language)) + u'\n' +
             escapeControlCharacters(advice(m_language), u"\n") + u'\n');
    printErrorLine(errorMessage(m_language));
    co_return;
}

QCoro::Task<> ConsoleDialogs::showRefreshError(QString errorMessage) {
    ++m_errorsShown;
    printErrorLine(errorMessage);
    co_return;
}

QCoro::Task<> ConsoleDialogs::showDownloadEnd(QStringList succeeded, NotDownloadedList,
                                              QStringList) {
    // What was not downloaded, cancelled or failed, is reported as the batch tells it.
    m_succeeded = succeeded;
    co_return;
}

QCoro::Task<std::optional<QString>> ConsoleDialogs::chooseFolder() {
    co_return std::nullopt;
}

QCoro::Task<SelfUpdateAnswer> ConsoleDialogs::showSelfUpdate(SelfUpdateModel& model) {
    if (!model.downloadFinished() && model.statusText().isEmpty()) {
        co_await qCoro(&model, &SelfUpdateModel::downloadFinishedChanged);
    }
    if (!model.statusText().isEmpty()) {
        printErrorLine(model.statusText());
    }
    co_return model.canInstall() ? SelfUpdateAnswer::Confirmed : SelfUpdateAnswer::Cancelled;
}

QCoro::Task<bool> ConsoleDialogs::confirmClose() {
    co_return true;
}

QCoro::Task<std::optional<QString>> ConsoleDialogs::chooseIndexLink(QString) {
    co_return std::nullopt;
}

QCoro::Task<> ConsoleDialogs::showAbout() {
    co_return;
}

} // namespace torvane::cli
