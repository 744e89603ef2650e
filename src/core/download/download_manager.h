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

    // Aborts the running job once its response has arrived (a job still waiting for its response
    // goes on outside the queue), fails the completion of every waiting job with CancelException
    // without starting it, and leaves the manager idle.
    void abortAll();

    // Jobs waiting or running; the first one runs.
    qsizetype queuedCount() const { return static_cast<qsizetype>(m_queue.size()); }

private:
    QCoro::Task<void> launchNext();

    std::deque<std::shared_ptr<SingleDownload>> m_queue;
};

} // namespace torvane
