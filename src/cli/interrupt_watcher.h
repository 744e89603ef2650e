#pragma once

#include <QObject>

namespace torvane::cli {

// Turns Ctrl-C (and, on POSIX systems, SIGTERM and SIGHUP; on Windows, Ctrl-Break and the
// console closing) into a signal of the event loop, so the running batch can be cancelled as the
// cancel button does. A second one ends the process at once, as a user pressing Ctrl-C again
// expects; the part files it leaves are removed by the next batch into that folder. One instance
// at a time.
class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    InterruptWatcher();
    ~InterruptWatcher() override;

Q_SIGNALS:
    void interrupted();
};

} // namespace torvane::cli
