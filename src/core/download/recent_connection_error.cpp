#include "download/recent_connection_error.h"

#include <cstdio>

namespace torvane {

namespace {

// These lines are for whoever watches the console, outside the application log.
void printLine(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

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
        printLine("error reset is cancelled");
        m_resetTimer.stop();
    }
    m_error = value;
}

void RecentConnectionError::reset() {
    printLine("error is resetted after delay");
    m_error = false;
}

} // namespace torvane
