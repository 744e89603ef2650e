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
    const auto listeners = rootLogger.m_listeners;
    for (const auto& subscription : *listeners) {
        subscription.listener(record);
    }
}

void Logger::setThreshold(const LogLevel& level) {
    m_threshold = level.value;
}

int Logger::subscribe(Listener listener) {
    const int handle = m_nextHandle++;
    auto listeners = std::make_shared<std::vector<Subscription>>(*m_listeners);
    listeners->push_back({handle, std::move(listener)});
    m_listeners = std::move(listeners);
    return handle;
}

void Logger::unsubscribe(int handle) {
    auto listeners = std::make_shared<std::vector<Subscription>>(*m_listeners);
    std::erase_if(*listeners, [handle](const Subscription& s) { return s.handle == handle; });
    m_listeners = std::move(listeners);
}

} // namespace torvane
