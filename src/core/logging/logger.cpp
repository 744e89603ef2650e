#include "logging/logger.h"

namespace torvane {

Logger::Logger(QString name)
    : m_name(std::move(name)) {}

Logger& Logger::root() {
    static Logger rootLogger{QString()};
    return rootLogger;
}

void Logger::log(const LogLevel& level, const QString& message) const {
    Logger& rootLogger = root();
    if (level.value < rootLogger.m_threshold) {
        return;
    }
    const LogRecord record{level, message, m_name, std::chrono::system_clock::now()};
    // A listener may subscribe or unsubscribe while records are delivered: walk a copy.
    const auto listeners = rootLogger.m_listeners;
    for (const auto& subscription : listeners) {
        subscription.listener(record);
    }
}

void Logger::setThreshold(const LogLevel& level) {
    m_threshold = level.value;
}

int Logger::subscribe(Listener listener) {
    const int handle = m_nextHandle++;
    m_listeners.push_back({handle, std::move(listener)});
    return handle;
}

void Logger::unsubscribe(int handle) {
    std::erase_if(m_listeners, [handle](const Subscription& s) { return s.handle == handle; });
}

} // namespace torvane
