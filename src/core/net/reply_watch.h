#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <chrono>

class QNetworkReply;

namespace torvane {

// Watches a running reply, as its child: aborts it when nothing moves for the inactivity timeout,
// when it has not finished by a deadline, or when its body grows beyond a byte limit, and
// remembers what ended it.
class ReplyWatch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 noLimit = -1;
    static constexpr std::chrono::milliseconds noDeadline{0};

    ReplyWatch(QNetworkReply* reply, std::chrono::milliseconds inactivityTimeout,
               qint64 maxBytes = noLimit, std::chrono::milliseconds deadline = noDeadline);

    // Nothing moved for the inactivity timeout, or the deadline passed.
    bool timedOut() const { return m_timedOut || m_pastDeadline; }
    bool pastDeadline() const { return m_pastDeadline; }
    bool tooLarge() const { return m_tooLarge; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void resume();
    void onProgress(qint64 received);
    void stopTimers();

    QNetworkReply* m_reply;
    std::chrono::milliseconds m_inactivityTimeout;
    // Progress only notes the time: the quiet timer is not re-armed for every chunk, but when it
    // fires early it waits for what is left of the timeout since the last progress.
    QElapsedTimer m_sinceProgress;
    // Every request of a crawl has its watch: plain timer ids cost less than timer objects.
    int m_quietTimer = 0;
    int m_deadlineTimer = 0;
    qint64 m_maxBytes;
    bool m_timedOut = false;
    bool m_pastDeadline = false;
    bool m_tooLarge = false;
};

} // namespace torvane
