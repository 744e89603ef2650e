#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <functional>

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs torvane-cli while this process's event loop keeps serving the test server. `whileRunning`
// is called once the process has started.
inline CliRun runCli(const QStringList& arguments,
                     const QString& language = QStringLiteral("en_US.UTF-8"),
                     const QProcessEnvironment& extra = {},
                     const std::function<void(QProcess&)>& whileRunning = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), language);
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(TORVANE_CLI), arguments);
    process.waitForStarted();
    if (whileRunning) {
        whileRunning(process);
    }
    if (finished.isEmpty() && !finished.wait(60'000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
