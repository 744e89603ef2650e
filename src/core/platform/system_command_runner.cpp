#include "platform/system_command_runner.h"

#include "download/completion.h"
#include "net/errors.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QProcess>
#include <qcoro/qcoroprocess.h>

#include <memory>

namespace torvane {

namespace {

QCoro::Task<>
runProcess(QString program, QStringList arguments, QString workingDirectory,
           QString nativeArguments,
           QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(workingDirectory);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_WIN
    // The interpreter parses its command line itself: hand it over exactly as written.
    process->setNativeArguments(nativeArguments);
#else
    Q_UNUSED(nativeArguments);
#endif
    // A program that cannot start reports an error and never "started": either ends the wait
    // (QCoro's waitForStarted() would sit out its whole time-out).
    Completion startEnded;
    QObject::connect(process.get(), &QProcess::started, &startEnded,
                     [&startEnded] { startEnded.fulfil(); });
    QObject::connect(process.get(), &QProcess::errorOccurred, &startEnded,
                     [&startEnded] { startEnded.fulfil(); });
    process->start(program, arguments);
    QCoro::Task<> starting = startEnded.wait();
    co_await starting;
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart) {
        throw FileSystemError(texts::cannotStart, program, process->errorString());
    }
    co_await qCoro(process.get()).waitForFinished(-1);
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        throw FileSystemError(
            texts::commandEndedWithStatus,
            (QStringList{program} + arguments + QStringList{nativeArguments}).join(u' ').trimmed(),
            QString::number(process->exitCode()));
    }
}

#ifdef Q_OS_WIN
// A network share ("\\server\share\folder"), which cmd.exe refuses as its current folder.
bool isNetworkShare(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    return native.startsWith(QStringLiteral("\\\\")) &&
           !native.startsWith(QStringLiteral("\\\\?\\"));
}
#endif

} // namespace

QStringList splitCommandLine(const QString& line) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord) {
                words << word;
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words << word;
    }
    return words;
}

QCoro::Task<> SystemCommandRunner::run(QString script, QString workingDirectory) {
#ifdef Q_OS_WIN
    const QString interpreter = QStringLiteral("cmd.exe");
    const QString interpreterOptions = QStringLiteral("/d /c ");
#else
    const QString opener = QStringLiteral("xdg-open");
    const QString shell = QStringLiteral("/bin/sh");
    const QString shellOption = QStringLiteral("-c");
#endif
    for (const QString& rawLine : script.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty()) {
            continue;
        }
#ifdef Q_OS_WIN
        if (isNetworkShare(workingDirectory)) {
            // The interpreter starts in a local folder, and a file started on the share is named
            // by its full path, which it reads from the environment: no character of the folder
            // goes through its parsing. The script on the share takes the share itself.
            const QStringList words = splitCommandLine(line);
            QString commandLine = line;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            if (words.first() == QLatin1String("start") && words.size() >= 2) {
                QString folder = QDir::toNativeSeparators(workingDirectory);
                while (folder.endsWith(u'\\')) {
                    folder.chop(1);
                }
                environment.insert(QStringLiteral("TORVANE_SHARE_FOLDER"), folder);
                commandLine =
                    QStringLiteral("start \"\" \"%TORVANE_SHARE_FOLDER%\\%1\"").arg(words.last());
            }
            QCoro::Task<> command = runProcess(interpreter, QStringList(), QDir::tempPath(),
                                               interpreterOptions + commandLine, environment);
            co_await command;
            continue;
        }
        QCoro::Task<> command =
            runProcess(interpreter, QStringList(), workingDirectory, interpreterOptions + line);
        co_await command;
#else
        const QStringList words = splitCommandLine(line);
        if (words.first() == QLatin1String("exit")) {
            continue;
        }
        if (words.first() == QLatin1String("start") && words.size() >= 2) {
            // The last word is the file; a word before it is the window's title.
            const QStringList file{QDir(workingDirectory).absoluteFilePath(words.last())};
            QCoro::Task<> command = runProcess(opener, file, workingDirectory, QString());
            co_await command;
            continue;
        }
        const QStringList arguments{shellOption, line};
        QCoro::Task<> command = runProcess(shell, arguments, workingDirectory, QString());
        co_await command;
#endif
    }
}

} // namespace torvane
