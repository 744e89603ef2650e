#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>

namespace torvane {

class SingleDownload;

// Runs downloads one at a time, in the order they were added. The manager holds the jobs; each
// job's creator waits on the job's completion for its outcome.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Ends every job it still holds, as abortAll() does, so that no creator waits forever.
    ~DownloadManager() override;

    // Queues the job; it starts at once when the manager is idle.
    void addDownload(std::shared_ptr<SingleDownload> job);

    // Cancels every job it holds at once, whatever its stage: the running one (its request
    // stopped even while it waits for its answer) and the waiting ones, which never start. Each
    // completion fails with CancelException, and the manager is left idle.
    void abortAll();

    // Jobs waiting or running; the first one runs.
    qsizetype queuedCount() const { return static_cast<qsizetype>(m_queue.size()); }

private:
    QCoro::Task<void> launchNext();

    std::deque<std::shared_ptr<SingleDownload>> m_queue;
};

} // namespace torvane
