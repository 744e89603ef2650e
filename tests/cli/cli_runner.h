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

// How torvane-cli is started.
struct CliContext {
    QString language = QStringLiteral("en_US.UTF-8");
    // Added to this process's environment.
    QProcessEnvironment environment = {};
    // This process's own when empty.
    QString workingDirectory = {};
    // A command to run torvane-cli through (its arguments come first, then torvane-cli's path
    // and arguments), e.g. to run it in a mount namespace of its own.
    QStringList wrapper = {};
    // Where standard output goes instead of this process (e.g. "/dev/full").
    QString standardOutputFile = {};
    // Called once the process has started.
    std::function<void(QProcess&)> whileRunning = {};
};

// Runs torvane-cli while this process's event loop keeps serving the test server.
inline CliRun runCli(const QStringList& arguments, const CliContext& context = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), context.language);
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    environment.insert(context.environment);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(context.workingDirectory);
    if (!context.standardOutputFile.isEmpty()) {
        process.setStandardOutputFile(context.standardOutputFile);
    }
    QSignalSpy finished(&process, &QProcess::finished);
    if (context.wrapper.isEmpty()) {
        process.start(QStringLiteral(TORVANE_CLI), arguments);
    } else {
        process.start(context.wrapper.first(), context.wrapper.mid(1) +
                                                   QStringList{QStringLiteral(TORVANE_CLI)} +
                                                   arguments);
    }
    process.waitForStarted();
    if (context.whileRunning) {
        context.whileRunning(process);
    }
    if (finished.isEmpty() && !finished.wait(60'000)) {
        process.kill();
        process.waitForFinished();
    }
    // Windows' console programs end their lines with "\r\n".
    const auto text = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            text(process.readAllStandardOutput()), text(process.readAllStandardError())};
}
