#pragma once

#include "platform/sha256.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QWaitCondition>

#include <deque>
#include <memory>

class QThread;

namespace torvane {

// SHA-256 of a stream, hashed on a thread of its own while the stream goes on: a checked
// download then takes the longer of its transfer and its hash, not their sum (hashing on the
// event loop made a 1 GiB download a third slower than curl). The bytes are copied and queued in
// order; at most maxQueuedBytes wait, beyond which addData() waits for the hash to catch up, so
// memory stays bounded on a slow processor.
class BackgroundSha256 {
public:
    static constexpr qsizetype maxQueuedBytes = 16 << 20;

    BackgroundSha256();
    // Stops the thread; what is still queued is not hashed.
    ~BackgroundSha256();
    BackgroundSha256(const BackgroundSha256&) = delete;
    BackgroundSha256& operator=(const BackgroundSha256&) = delete;

    void addData(QByteArrayView bytes);
    // Forgets what was added.
    void reset();
    // The digest of what was added since the last reset, once it is all hashed; the hash then
    // starts over.
    QByteArray result();

private:
    void hashQueued();
    // Waits, with the lock held, until every queued byte is hashed.
    void waitUntilHashed();

    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<QByteArray> m_queue;
    // Queued bytes, and those of the piece being hashed.
    qsizetype m_pendingBytes = 0;
    bool m_stopping = false;
    // Touched by the thread only, or by the owner while nothing is pending.
    Sha256 m_hash;
    std::unique_ptr<QThread> m_thread;
};

} // namespace torvane
