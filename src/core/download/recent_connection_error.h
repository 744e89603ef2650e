#pragma once

#include <QTimer>

#include <chrono>

namespace torvane {

// Set when a connectivity failure has been reported, so that a burst of such failures shows one
// dialog; it clears itself one second later unless cleared before.
class RecentConnectionError {
public:
    static constexpr std::chrono::milliseconds resetDelay{1000};

    RecentConnectionError();

    bool error() const { return m_error; }
    // Setting true arms the reset, unless already set (the first deadline holds); setting false
    // cancels a pending reset.
    void setError(bool value);

private:
    void reset();

    bool m_error = false;
    QTimer m_resetTimer;
};

} // namespace torvane
