#pragma once

#include <QObject>

namespace torvane::cli {

// Turns Ctrl-C into a signal of the event loop, so the running batch can be cancelled as the
// cancel button does. One instance at a time.
class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    InterruptWatcher();
    ~InterruptWatcher() override;

Q_SIGNALS:
    void interrupted();
};

} // namespace torvane::cli
