#include "download/recent_connection_error.h"

#include "logging/console_lines.h"

namespace torvane {

RecentConnectionError::RecentConnectionError() {
    m_resetTimer.setSingleShot(true);
    m_resetTimer.setInterval(resetDelay);
    QObject::connect(&m_resetTimer, &QTimer::timeout, &m_resetTimer, [this] { reset(); });
}

void RecentConnectionError::setError(bool value) {
    if (value == m_error) {
        return;
    }
    if (value) {
        m_resetTimer.start();
    } else if (m_resetTimer.isActive()) {
        printConsoleLine(QStringLiteral("error reset is cancelled"));
        m_resetTimer.stop();
    }
    m_error = value;
}

void RecentConnectionError::reset() {
    printConsoleLine(QStringLiteral("error is resetted after delay"));
    m_error = false;
}

} // namespace torvane
