#include "net/reply_watch.h"

#include <QNetworkReply>
#include <QTimerEvent>

namespace torvane {

ReplyWatch::ReplyWatch(QNetworkReply* reply, std::chrono::milliseconds inactivityTimeout,
                       qint64 maxBytes, std::chrono::milliseconds deadline)
    : QObject(reply)
    , m_reply(reply)
    , m_inactivityTimeout(inactivityTimeout)
    , m_maxBytes(maxBytes) {
    if (reply->isFinished()) {
        return;
    }
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyWatch::onProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyWatch::resume);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::resume);
    connect(reply, &QNetworkReply::finished, this, &ReplyWatch::stopTimers);
    m_sinceProgress.start();
    m_quietTimer = startTimer(m_inactivityTimeout);
    if (deadline != noDeadline) {
        m_deadlineTimer = startTimer(deadline);
    }
}

void ReplyWatch::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_deadlineTimer) {
        stopTimers();
        m_pastDeadline = true;
        m_reply->abort();
        return;
    }
    if (event->timerId() != m_quietTimer) {
        QObject::timerEvent(event);
        return;
    }
    const std::chrono::milliseconds quiet(m_sinceProgress.elapsed());
    if (quiet < m_inactivityTimeout) {
        killTimer(m_quietTimer);
        m_quietTimer = startTimer(m_inactivityTimeout - quiet);
        return;
    }
    stopTimers();
    m_timedOut = true;
    m_reply->abort();
}

void ReplyWatch::stopTimers() {
    for (int* timer : {&m_quietTimer, &m_deadlineTimer}) {
        if (*timer != 0) {
            killTimer(*timer);
            *timer = 0;
        }
    }
}

void ReplyWatch::resume() {
    m_sinceProgress.restart();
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
