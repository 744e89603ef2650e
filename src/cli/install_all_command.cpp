#include "install_all_command.h"

#include "cli_session.h"
#include "console.h"
#include "download/completion.h"
#include "download/part_file.h"
#include "exit_codes.h"
#include "net/errors.h"
#include "state/install_kit.h"
#include "text/control_characters.h"
#include "text/language.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <qcoro/qcoroprocess.h>

#include <memory>

namespace torvane::cli {

namespace {

int usage(const QString& message, bool json) {
    printErr(QStringLiteral("torvane-cli: install-all: %1\n%2\n")
                 .arg(message, texts::tryCliHelp.get(systemLanguage())));
    if (json) {
        printFailureDocument(usageError, message);
    }
    return usageError;
}

// A failure after the command line was read: on standard error, and as the document with --json.
int failedWith(const QString& message, bool json) {
    printErrorLine(message);
    if (json) {
        printFailureDocument(somethingFailed, message);
    }
    return somethingFailed;
}

// A path as the system writes it: "C:\Setups\" on Windows.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The setups of the report in one state, each as `describe` writes it.
template <typename Describe>
QStringList setupsWhere(const QJsonArray& setups, Describe describe) {
    QStringList names;
    for (const QJsonValue& setup : setups) {
        if (QString text = describe(setup.toObject()); !text.isEmpty()) {
            names << escapeControlCharacters(text);
        }
    }
    return names;
}

// What a failed outcome means, in the user's language.
QString meaningOf(const QString& outcome, Language language) {
    if (outcome == u"another-installation") {
        return texts::installAllMeaningAnother.get(language);
    }
    if (outcome == u"cancelled") {
        return texts::installAllMeaningCancelled.get(language);
    }
    if (outcome == u"newer-installed") {
        return texts::installAllMeaningNewer.get(language);
    }
    return texts::installAllMeaningFailed.get(language);
}

void printSummary(const QJsonArray& setups) {
    const Language language = systemLanguage();
    const auto line = [](const QString& title, const QStringList& names) {
        printOut(QStringLiteral("%1 (%2)%3\n")
                     .arg(title)
                     .arg(names.size())
                     .arg(names.isEmpty()
                              ? QString()
                              : QStringLiteral(": ") + names.join(QStringLiteral(", "))));
    };
    const auto outcome = [](const QJsonObject& setup) {
        return setup[QStringLiteral("outcome")].toString();
    };
    const auto name = [](const QJsonObject& setup) {
        return setup[QStringLiteral("setup")].toString();
    };
    const auto state = [](const QJsonObject& setup) {
        return setup[QStringLiteral("state")].toString();
    };
    printOut(QStringLiteral("\n"));
    line(texts::installAllInstalled.get(language),
         setupsWhere(setups, [&](const QJsonObject& setup) {
             return state(setup) == u"ended" && outcome(setup) == u"installed" ? name(setup)
                                                                               : QString();
         }));
    line(texts::installAllRestartNeeded.get(language),
         setupsWhere(setups, [&](const QJsonObject& setup) {
             return state(setup) == u"ended" && (outcome(setup) == u"restart-needed" ||
                                                 outcome(setup) == u"restart-started")
                        ? name(setup)
                        : QString();
         }));
    line(texts::installAllAlreadyInstalled.get(language),
         setupsWhere(setups, [&](const QJsonObject& setup) {
             if (state(setup) == u"already-installed") {
                 return QStringLiteral("%1 (%2)").arg(
                     name(setup), setup[QStringLiteral("installedVersion")].toString());
             }
             return state(setup) == u"ended" && outcome(setup) == u"newer-installed"
                        ? QStringLiteral("%1 (%2)").arg(name(setup),
                                                        meaningOf(outcome(setup), language))
                        : QString();
         }));
    line(texts::installAllFailed.get(language), setupsWhere(setups, [&](const QJsonObject& setup) {
             if (state(setup) == u"ended") {
                 const QString result = outcome(setup);
                 return result == u"installed" || result == u"restart-needed" ||
                                result == u"restart-started" || result == u"newer-installed"
                            ? QString()
                            : texts::installAllExitCode.get(language)
                                  .arg(name(setup))
                                  .arg(setup[QStringLiteral("exitCode")].toInteger())
                                  .arg(meaningOf(result, language));
             }
             if (state(setup) == u"time-limit-reached") {
                 return texts::installAllTimeLimitReached.get(language).arg(name(setup));
             }
             if (state(setup) == u"could-not-start") {
                 return texts::installAllNotStartedBecause.get(language).arg(
                     name(setup), setup[QStringLiteral("detail")].toString());
             }
             return QString();
         }));
    line(texts::installAllNotStarted.get(language),
         setupsWhere(setups, [&](const QJsonObject& setup) {
             return state(setup) == u"not-started" ? name(setup) : QString();
         }));
    line(texts::installAllSkipped.get(language), setupsWhere(setups, [&](const QJsonObject& setup) {
             return state(setup) == u"skipped"
                        ? texts::installAllSkippedFor.get(language).arg(
                              name(setup), setup[QStringLiteral("detail")].toString())
                        : QString();
         }));
    // Setups that register nothing install again on every run: said when there are some.
    const QStringList notListed = setupsWhere(setups, [&](const QJsonObject& setup) {
        return setup[QStringLiteral("listed")] == QJsonValue(false) ? name(setup) : QString();
    });
    if (!notListed.isEmpty()) {
        line(texts::installAllNotListed.get(language), notListed);
    }
}

// Runs the folder's install_all.exe in this console and waits for it; its lines go to standard
// error, what became of each setup to standard output.
QCoro::Task<int> runAndWait(QString folder, bool json, std::optional<int> timeLimit,
                            QString reportCopy, bool reinstall) {
    QTemporaryDir reportFolder;
    const QString reportPath = reportFolder.filePath(QStringLiteral("report.json"));
    // Started as a program, not through the command interpreter: no name is parsed on the way.
    const QString program = folder + QStringLiteral("install_all.exe");
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    Completion startEnded;
    QObject::connect(process.get(), &QProcess::started, &startEnded,
                     [&startEnded] { startEnded.fulfil(); });
    QObject::connect(process.get(), &QProcess::errorOccurred, &startEnded,
                     [&startEnded] { startEnded.fulfil(); });
    QStringList arguments{QStringLiteral("--report"), QDir::toNativeSeparators(reportPath)};
    if (timeLimit) {
        arguments << QStringLiteral("--time-limit") << QString::number(*timeLimit);
    }
    if (reinstall) {
        arguments << QStringLiteral("--reinstall");
    }
    process->start(program, arguments);
    QCoro::Task<> starting = startEnded.wait();
    co_await starting;
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart) {
        co_return failedWith(texts::installAllCannotStart.get(systemLanguage())
                                 .arg(shown(program), process->errorString()),
                             json);
    }
    co_await qCoro(process.get()).waitForFinished(-1);

    QFile report(reportPath);
    const QByteArray reportBytes =
        report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    const QJsonDocument document = QJsonDocument::fromJson(reportBytes);
    if (!document.isObject()) {
        co_return failedWith(texts::installAllToldNothing.get(systemLanguage())
                                 .arg(shown(program))
                                 .arg(process->exitCode()),
                             json);
    }
    if (!reportCopy.isEmpty()) {
        PartFile copy(reportCopy);
        if (!copy.open() || !copy.write(reportBytes) || !copy.commit()) {
            printErrorLine(texts::cannotWriteFile.get(systemLanguage())
                               .arg(shown(reportCopy), copy.errorString()));
            co_return somethingFailed;
        }
    }
    if (json) {
        printOut(QString::fromUtf8(document.toJson()));
    } else {
        printSummary(document[QStringLiteral("setups")].toArray());
    }
    const int status = document[QStringLiteral("status")].toInt(somethingFailed);
    co_return status == success || status == restartNeeded ? status : somethingFailed;
}

} // namespace

void printFailureDocument(int status, const QString& error) {
    const QJsonObject document{{QStringLiteral("status"), status},
                               {QStringLiteral("error"), error},
                               {QStringLiteral("setups"), QJsonArray()}};
    printOut(QString::fromUtf8(QJsonDocument(document).toJson()));
}

QCoro::Task<int> runInstallAll(HttpClient& network, InstallAllOptions options) {
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(options.folder)) + u'/';
    // Only download makes folders: a folder that is not there is a mistyped one.
    if (!QFileInfo(folder).isDir()) {
        co_return usage(texts::installAllNoFolder.get(systemLanguage()).arg(shown(folder)),
                        options.json);
    }
    if (setupsIn(folder).isEmpty()) {
        co_return usage(texts::installAllNoSetup.get(systemLanguage()).arg(shown(folder)),
                        options.json);
    }
    CliSession session(network, options.indexLink);
    MyHomePageState& state = *session.state;
    state.downloadDirectory = folder;
    try {
        if (!options.wait) {
            QCoro::Task<> installing = state.installAll(options.timeLimit, options.reinstall);
            co_await installing;
        } else {
            QCoro::Task<bool> copying = state.copyInstallScript();
            if (co_await copying) {
                QCoro::Task<int> running = runAndWait(
                    folder, options.json, options.timeLimit,
                    options.report.isEmpty() ? QString()
                                             : QDir::current().absoluteFilePath(options.report),
                    options.reinstall);
                co_return co_await running;
            }
        }
    } catch (const std::exception&) {
        co_return failedWith(errorText(std::current_exception()), options.json && options.wait);
    }
    // The flow tells its failures (a script that cannot be written) in an error dialog.
    co_return session.dialogs.errorsShown() == 0 ? success : somethingFailed;
}

} // namespace torvane::cli
