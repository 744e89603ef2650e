#pragma once

#include "platform/command_runner.h"

#include <QList>
#include <QString>

// Records the scripts it is given instead of running them.
class RecordingCommandRunner : public torvane::CommandRunner {
public:
    struct Run {
        QString script;
        QString workingDirectory;
    };
    QList<Run> runs;

    QCoro::Task<> run(QString script, QString workingDirectory) override {
        runs.append({script, workingDirectory});
        co_return;
    }
};
