#include "download/background_sha256.h"

#include <QMutexLocker>
#include <QThread>

namespace torvane {

BackgroundSha256::BackgroundSha256()
    : m_thread(QThread::create([this] { hashQueued(); })) {
    m_thread->start();
}

BackgroundSha256::~BackgroundSha256() {
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_changed.wakeAll();
    }
    m_thread->wait();
}

void BackgroundSha256::addData(QByteArrayView bytes) {
    QByteArray copy = bytes.toByteArray();
    QMutexLocker lock(&m_mutex);
    while (m_pendingBytes >= maxQueuedBytes) {
        m_changed.wait(&m_mutex);
    }
    m_pendingBytes += copy.size();
    m_queue.push_back(std::move(copy));
    m_changed.wakeAll();
}

void BackgroundSha256::reset() {
    QMutexLocker lock(&m_mutex);
    waitUntilHashed();
    m_hash.reset();
}

QByteArray BackgroundSha256::result() {
    QMutexLocker lock(&m_mutex);
    waitUntilHashed();
    return m_hash.result();
}

void BackgroundSha256::waitUntilHashed() {
    while (m_pendingBytes > 0) {
        m_changed.wait(&m_mutex);
    }
}

void BackgroundSha256::hashQueued() {
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_stopping && m_queue.empty()) {
            m_changed.wait(&m_mutex);
        }
        if (m_stopping) {
            return;
        }
        const QByteArray piece = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        m_hash.addData(piece);
        lock.relock();
        m_pendingBytes -= piece.size();
        m_changed.wakeAll();
    }
}

} // namespace torvane
