#pragma once

#include "catalogue/download_status.h"

#include <QHash>
#include <QObject>

namespace torvane {
class MyHomePageState;
}

namespace torvane::cli {

// Shows a batch's progress on standard output: one live line on a terminal (overall progress and
// the software being downloaded, or that its transfer resumes), otherwise one line each time a
// software starts, resumes or ends.
class ProgressPrinter : public QObject {
    Q_OBJECT
public:
    explicit ProgressPrinter(MyHomePageState& state);
    ~ProgressPrinter() override;

private:
    void onChanged();
    void drawLiveLine();

    MyHomePageState& m_state;
    bool m_live;
    QHash<QString, DownloadStatus> m_statuses;
    // The resumption each software was last seen at (0: its bytes flow).
    QHash<QString, int> m_resumptions;
    QString m_lastLine;
    // Whether the batch has counted its software yet.
    bool m_batchStarted = false;
};

} // namespace torvane::cli
