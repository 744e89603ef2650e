#include "net/reply_watch.h"

#include <QNetworkReply>

namespace torvane {

ReplyWatch::ReplyWatch(QNetworkReply* reply, std::chrono::milliseconds inactivityTimeout,
                       qint64 maxBytes, std::chrono::milliseconds deadline)
    : QObject(reply)
    , m_reply(reply)
    , m_inactivityTimeout(inactivityTimeout)
    , m_maxBytes(maxBytes) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatch::onQuietTimer);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_pastDeadline = true;
        m_reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &m_deadline, &QTimer::stop);
    if (deadline != noDeadline && !reply->isFinished()) {
        m_deadline.start(deadline);
    }
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyWatch::onProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyWatch::resume);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::resume);
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    if (!reply->isFinished()) {
        m_sinceProgress.start();
        m_timer.start(m_inactivityTimeout);
    }
}

void ReplyWatch::resume() {
    m_sinceProgress.restart();
}

void ReplyWatch::onQuietTimer() {
    const std::chrono::milliseconds quiet(m_sinceProgress.elapsed());
    if (quiet < m_inactivityTimeout) {
        m_timer.start(m_inactivityTimeout - quiet);
        return;
    }
    m_timedOut = true;
    m_reply->abort();
}

void ReplyWatch::onProgress(qint64 received) {
    if (m_maxBytes != noLimit && received > m_maxBytes) {
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    resume();
}

} // namespace torvane
