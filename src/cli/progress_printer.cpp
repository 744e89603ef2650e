#include "progress_printer.h"

#include "catalogue/software.h"
#include "console.h"
#include "download/single_download.h"
#include "state/my_home_page_state.h"
#include "text/control_characters.h"
#include "text/localized_texts.h"

namespace torvane::cli {

namespace {

QString percent(double fraction) {
    return QStringLiteral("%1%").arg(static_cast<int>(fraction * 100), 3);
}

// What the window's row says of a transfer that broke off and is asked for again.
QString resumingText(const Software& software, Language language) {
    return texts::resumingTransfer.get(language)
        .arg(software.resumption)
        .arg(SingleDownload::maxResumptions);
}

} // namespace

ProgressPrinter::ProgressPrinter(MyHomePageState& state)
    : m_state(state)
    , m_live(outputIsTerminal()) {
    connect(&state, &MyHomePageState::changed, this, &ProgressPrinter::onChanged);
    connect(&state, &MyHomePageState::softwareFailed, this,
            [this](const QString& name, const QString& reason) {
                if (!m_live) {
                    printOut(
                        QStringLiteral("Not downloaded: %1 (%2)\n")
                            .arg(escapeControlCharacters(name), escapeControlCharacters(reason)));
                }
            });
    // Only what the batch changes is told: a software left out as already there stays silent.
    for (const auto& software : state.softwares) {
        m_statuses.insert(software->name, software->status);
        m_resumptions.insert(software->name, software->resumption);
    }
    if (m_live) {
        connect(&state.progressNotifier, &ObservableNumber::changed, this,
                &ProgressPrinter::drawLiveLine);
        for (const auto& software : state.softwares) {
            connect(&software->progress, &ObservableNumber::changed, this,
                    &ProgressPrinter::drawLiveLine);
        }
    }
}

ProgressPrinter::~ProgressPrinter() {
    if (m_live) {
        endLiveLine();
    }
}

void ProgressPrinter::onChanged() {
    for (const auto& software : m_state.softwares) {
        const DownloadStatus before = m_statuses.value(software->name, DownloadStatus::NotStarted);
        m_statuses.insert(software->name, software->status);
        const int resumedBefore = m_resumptions.value(software->name, 0);
        m_resumptions.insert(software->name, software->resumption);
        if (m_live) {
            continue;
        }
        if (software->resumption > 0 && software->resumption != resumedBefore) {
            printOut(escapeControlCharacters(software->name) + texts::colon.get(m_state.language) +
                     resumingText(*software, m_state.language) + u'\n');
        }
        if (before == software->status) {
            continue;
        }
        if (software->status == DownloadStatus::InProgress) {
            printOut(
                QStringLiteral("Downloading: %1\n").arg(escapeControlCharacters(software->name)));
        } else if (software->status == DownloadStatus::Ended) {
            printOut(
                QStringLiteral("Downloaded: %1\n").arg(escapeControlCharacters(software->name)));
        }
    }
    if (m_live) {
        drawLiveLine();
    }
}

void ProgressPrinter::drawLiveLine() {
    // A transfer that waits to resume says so rather than its frozen percentage.
    QString current;
    for (const auto& software : m_state.softwares) {
        if (software->status != DownloadStatus::InProgress) {
            continue;
        }
        if (software->resumption > 0) {
            current = escapeControlCharacters(software->name) + texts::colon.get(m_state.language) +
                      resumingText(*software, m_state.language);
            break;
        }
        const double progress = software->progress.value().value_or(0);
        if (current.isEmpty() && progress > 0) {
            current = escapeControlCharacters(software->name) + u' ' + percent(progress).trimmed();
        }
    }
    // Once every software of the batch is handled, the batch is done, whatever rounding left.
    m_batchStarted = m_batchStarted || m_state.pendingDownloads > 0;
    const std::optional<double> overall =
        m_batchStarted && m_state.pendingDownloads == 0 ? 1.0 : m_state.progressNotifier.value();
    const QString line = QStringLiteral("[%1] %2 left %3")
                             .arg(overall ? percent(*overall) : QStringLiteral("  ?%"))
                             .arg(m_state.pendingDownloads)
                             .arg(current);
    if (line != m_lastLine) {
        m_lastLine = line;
        showLiveLine(line);
    }
}

} // namespace torvane::cli
