#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QNetworkReply;

namespace torvane {

// Watches a running reply, as its child: aborts it when nothing moves for the inactivity timeout,
// or when its body grows beyond a byte limit, and remembers which of the two ended it.
class ReplyWatch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 noLimit = -1;

    ReplyWatch(QNetworkReply* reply, std::chrono::milliseconds inactivityTimeout,
               qint64 maxBytes = noLimit);

    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }

private:
    void resume();
    void onProgress(qint64 received);

    QNetworkReply* m_reply;
    QTimer m_timer;
    qint64 m_maxBytes;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

} // namespace torvane
