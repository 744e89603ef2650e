#include "download/download_manager.h"

#include "download/single_download.h"

#include <QPointer>

namespace torvane {

DownloadManager::~DownloadManager() {
    abortAll();
}

void DownloadManager::addDownload(std::shared_ptr<SingleDownload> job) {
    m_queue.push_back(std::move(job));
    if (m_queue.size() == 1) {
        launchNext();
    }
}

void DownloadManager::abortAll() {
    std::deque<std::shared_ptr<SingleDownload>> jobs;
    jobs.swap(m_queue);
    for (const std::shared_ptr<SingleDownload>& job : jobs) {
        job->cancel();
    }
}

QCoro::Task<void> DownloadManager::launchNext() {
    if (m_queue.empty()) {
        co_return;
    }
    const QPointer<DownloadManager> self(this);
    const std::shared_ptr<SingleDownload> head = m_queue.front();
    // A failed start fails the completion as well, which is all this waits on.
    head->start();
    try {
        QCoro::Task<void> ending = head->completion();
        co_await ending;
    } catch (...) {
        // The outcome belongs to the job's creator; any end lets the queue move on.
    }
    // After abortAll() the queue may be empty, or hold jobs of a newer run that already runs.
    if (!self || m_queue.empty() || m_queue.front() != head) {
        co_return;
    }
    m_queue.pop_front();
    launchNext();
}

} // namespace torvane
