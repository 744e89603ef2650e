#pragma once

#include "platform/command_runner.h"

namespace torvane {

// On Windows every line goes to the command interpreter (cmd.exe /c), as the install script and
// the setups expect. Elsewhere "start [title] FILE" hands FILE to the desktop's opener
// (xdg-open), "exit" does nothing, and any other line runs through /bin/sh.
class SystemCommandRunner : public CommandRunner {
public:
    QCoro::Task<> run(QString script, QString workingDirectory) override;
};

// The words of a command line: blanks separate them, double quotes group them ("" is an empty
// word).
QStringList splitCommandLine(const QString& line);

} // namespace torvane
