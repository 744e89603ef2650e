#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace torvane {

// Runs the lines of a script as commands, one after another, each to its end, in a working
// folder. Commands that open a file ("start") leave it to the system and end at once.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;

    // Throws when a command cannot be started or ends with a non-zero status.
    virtual QCoro::Task<> run(QString script, QString workingDirectory) = 0;
};

} // namespace torvane
