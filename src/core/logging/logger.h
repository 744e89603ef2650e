#pragma once

#include "logging/log_record.h"

#include <functional>
#include <memory>
#include <vector>

namespace torvane {

// A named logger hands its records to the root logger's listeners, synchronously, inside the
// log call: lines come out in the order of the calls. Only the root logger has a threshold.
class Logger {
public:
    using Listener = std::function<void(const LogRecord&)>;

    explicit Logger(QString name);

    static Logger& root();

    const QString& name() const { return m_name; }

    void log(const LogLevel& level, const QString& message) const;
    void finest(const QString& message) const { log(LogLevel::finest, message); }
    void fine(const QString& message) const { log(LogLevel::fine, message); }
    void info(const QString& message) const { log(LogLevel::info, message); }
    void warning(const QString& message) const { log(LogLevel::warning, message); }
    void severe(const QString& message) const { log(LogLevel::severe, message); }

    // Root logger only.
    void setThreshold(const LogLevel& level);
    // Returns a handle for unsubscribe(); root logger only.
    int subscribe(Listener listener);
    void unsubscribe(int handle);

private:
    struct Subscription {
        int handle;
        Listener listener;
    };

    QString m_name;
    int m_threshold = LogLevel::info.value;
    int m_nextHandle = 0;
    // Replaced, never changed in place: a delivery walks the list it started with even when a
    // listener subscribes or unsubscribes, without copying the list for every record.
    std::shared_ptr<const std::vector<Subscription>> m_listeners =
        std::make_shared<const std::vector<Subscription>>();
};

} // namespace torvane
