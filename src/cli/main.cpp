#include "build_settings.h"
#include "catalogue/setup_rank.h"
#include "catalogue_command.h"
#include "checksums_command.h"
#include "console.h"
#include "download_command.h"
#include "exit_codes.h"
#include "install_all_command.h"
#include "logging/console_lines.h"
#include "logging/log_sink.h"
#include "net/certificate_authorities.h"
#include "net/http_client.h"
#include "state/index_key_validation.h"
#include "state/index_link_validation.h"
#include "text/language.h"
#include "text/localized_texts.h"
#include "update_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <qcoro/qcorotask.h>

#include <functional>
#include <variant>

using namespace torvane;
using namespace torvane::cli;

namespace {

// What a parsed command line runs, or the exit code when there is nothing to run.
using Run = std::function<QCoro::Task<int>(HttpClient&)>;
using Parsed = std::variant<Run, int>;

int usage(const QString& message) {
    printErr(QStringLiteral("torvane-cli: ") + message + u'\n' +
             texts::tryCliHelp.get(systemLanguage()) + u'\n');
    return usageError;
}

// The options every command shares; returns the exit code when the command must not run.
struct CommonOptions {
    QCommandLineOption indexLink{
        QStringLiteral("index-link"),
        texts::cliHelpIndexLink.get(systemLanguage()).arg(QString::fromUtf8(build::indexLink)),
        QStringLiteral("url"), QString::fromUtf8(build::indexLink)};
    QCommandLineOption caFile{QStringLiteral("ca-file"), texts::cliHelpCaFile.get(systemLanguage()),
                              QStringLiteral("file")};
};

std::optional<int> parseCommon(QCommandLineParser& parser, const QStringList& arguments,
                               const QString& command, QString& indexLink) {
    const CommonOptions common;
    parser.addOptions({common.indexLink, common.caFile});
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments)) {
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        // Qt names the program as it was typed; the help names the command too.
        QString text = parser.helpText();
        const QString typed = QCoreApplication::arguments().constFirst();
        if (const qsizetype at = text.indexOf(typed); at >= 0) {
            text.replace(at, typed.size(), QStringLiteral("torvane-cli ") + command);
        }
        printOut(text);
        return success;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usage(texts::unexpectedArgument.get(systemLanguage())
                         .arg(parser.positionalArguments().first()));
    }
    const QString link = parser.value(common.indexLink);
    if (const std::optional<QString> refusal = indexLinkRefusal(link, systemLanguage())) {
        return usage(*refusal);
    }
    indexLink = withFinalSlash(link);
    if (parser.isSet(common.caFile)) {
        if (const std::optional<QString> refusal =
                caFileRefusal(parser.value(common.caFile), systemLanguage())) {
            return usage(*refusal);
        }
    }
    const Language language = systemLanguage();
    for (const QString& problem :
         trustCertificateAuthorities(parser.value(common.caFile), language)) {
        printErr(QStringLiteral("torvane-cli: ") + texts::cliWarning.get(language).arg(problem) +
                 u'\n');
    }
    return std::nullopt;
}

// --index-key, for the commands that read the catalogue. Made when asked for: the texts exist
// only once the program runs.
QCommandLineOption indexKeyOption() {
    const Language language = systemLanguage();
    return {QStringLiteral("index-key"),
            texts::cliHelpIndexKey.get(language).arg(
                *build::indexPublicKey ? QString()
                                       : QStringLiteral(", ") + texts::indexKeyNone.get(language)),
            QStringLiteral("key")};
}

// The key --index-key gives, or the build's; the exit code when it is no key.
std::variant<QString, int> indexKeyOf(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("index-key"))) {
        return QString::fromUtf8(build::indexPublicKey);
    }
    const QString key = parser.value(QStringLiteral("index-key")).trimmed();
    if (const std::optional<QString> refusal = indexKeyRefusal(key, systemLanguage())) {
        return usage(*refusal);
    }
    return key;
}

// --arch, for the commands that choose setups.
QCommandLineOption architectureOption() {
    return {
        QStringLiteral("arch"),
        texts::cliHelpArch.get(systemLanguage()).arg(architectureOptionName(thisPcArchitecture())),
        QStringLiteral("arch")};
}

// The architecture --arch names, absent when not given; the exit code when it names none.
std::variant<std::optional<setup_rule::Architecture>, int>
architectureOf(const QCommandLineParser& parser) {
    const QString name = QStringLiteral("arch");
    if (!parser.isSet(name)) {
        return std::nullopt;
    }
    if (const auto architecture = architectureOfOption(parser.value(name))) {
        return architecture;
    }
    return usage(texts::cliArchitectureUnknown.get(systemLanguage()).arg(parser.value(name)));
}

Parsed parseCatalogue(const QStringList& arguments) {
    QCommandLineParser parser;
    const Language language = systemLanguage();
    parser.setApplicationDescription(texts::cliHelpCatalogue.get(language));
    const QCommandLineOption json(QStringLiteral("json"),
                                  texts::cliHelpCatalogueJson.get(language));
    const QCommandLineOption why(QStringLiteral("why"), texts::cliHelpCatalogueWhy.get(language),
                                 QStringLiteral("name"));
    parser.addOptions({json, why, architectureOption(), indexKeyOption()});
    QString indexLink;
    if (const auto exitCode =
            parseCommon(parser, arguments, QStringLiteral("catalogue"), indexLink)) {
        return *exitCode;
    }
    const std::variant<QString, int> indexKey = indexKeyOf(parser);
    if (const int* exitCode = std::get_if<int>(&indexKey)) {
        return *exitCode;
    }
    const auto architecture = architectureOf(parser);
    if (const int* exitCode = std::get_if<int>(&architecture)) {
        return *exitCode;
    }
    if (parser.isSet(why) && parser.isSet(json)) {
        return usage(texts::cliWhyNotWithJson.get(systemLanguage()));
    }
    CatalogueOptions options{indexLink, parser.isSet(json), std::get<QString>(indexKey)};
    options.architecture = std::get<0>(architecture);
    if (parser.isSet(why)) {
        options.why = parser.value(why);
    }
    return Run([options](HttpClient& network) { return runCatalogue(network, options); });
}

Parsed parseChecksums(const QStringList& arguments) {
    QCommandLineParser parser;
    const Language language = systemLanguage();
    parser.setApplicationDescription(texts::cliHelpChecksums.get(language));
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 texts::cliHelpChecksumsFolder.get(language));
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments)) {
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        printOut(parser.helpText().replace(QCoreApplication::applicationFilePath(),
                                           QStringLiteral("torvane-cli checksums")));
        return success;
    }
    if (parser.positionalArguments().size() != 1) {
        return usage(texts::cliChecksumsNeedsFolder.get(systemLanguage()));
    }
    return Run([folder = parser.positionalArguments().first()](HttpClient&) -> QCoro::Task<int> {
        co_return runChecksums(folder);
    });
}

Parsed parseDownload(const QStringList& arguments) {
    QCommandLineParser parser;
    const Language language = systemLanguage();
    parser.setApplicationDescription(texts::cliHelpDownload.get(language));
    const QCommandLineOption pack(QStringLiteral("pack"), texts::cliHelpDownloadPack.get(language),
                                  QStringLiteral("name"));
    const QCommandLineOption select(QStringLiteral("select"),
                                    texts::cliHelpDownloadSelect.get(language),
                                    QStringLiteral("name"));
    const QCommandLineOption unselect(QStringLiteral("unselect"),
                                      texts::cliHelpDownloadUnselect.get(language),
                                      QStringLiteral("name"));
    const QCommandLineOption to(QStringLiteral("to"), texts::cliHelpDownloadTo.get(language),
                                QStringLiteral("folder"));
    const QCommandLineOption json(QStringLiteral("json"), texts::cliHelpDownloadJson.get(language));
    const QCommandLineOption skipExisting(QStringLiteral("skip-existing"),
                                          texts::cliHelpDownloadSkipExisting.get(language));
    parser.addOptions(
        {pack, select, unselect, to, json, skipExisting, architectureOption(), indexKeyOption()});
    QString indexLink;
    if (const auto exitCode =
            parseCommon(parser, arguments, QStringLiteral("download"), indexLink)) {
        return *exitCode;
    }
    const std::variant<QString, int> indexKey = indexKeyOf(parser);
    if (const int* exitCode = std::get_if<int>(&indexKey)) {
        return *exitCode;
    }
    const auto architecture = architectureOf(parser);
    if (const int* exitCode = std::get_if<int>(&architecture)) {
        return *exitCode;
    }
    DownloadOptions options{indexLink,
                            parser.values(pack),
                            parser.values(select),
                            parser.values(unselect),
                            parser.isSet(to) ? std::optional(parser.value(to)) : std::nullopt,
                            parser.isSet(json),
                            parser.isSet(skipExisting),
                            std::get<QString>(indexKey),
                            std::get<0>(architecture)};
    if (options.folder && options.folder->isEmpty()) {
        return usage(texts::cliToNeedsFolder.get(systemLanguage()));
    }
    return Run([options](HttpClient& network) { return runDownload(network, options); });
}

Parsed parseInstallAll(const QStringList& arguments) {
    QCommandLineParser parser;
    const Language language = systemLanguage();
    parser.setApplicationDescription(texts::installAllHelp.get(language));
    const QCommandLineOption to(QStringLiteral("to"), texts::installAllHelpTo.get(language),
                                QStringLiteral("folder"));
    const QCommandLineOption wait(QStringLiteral("wait"), texts::installAllHelpWait.get(language));
    const QCommandLineOption json(QStringLiteral("json"), texts::installAllHelpJson.get(language));
    const QCommandLineOption timeLimit(QStringLiteral("time-limit"),
                                       texts::installAllHelpTimeLimit.get(language),
                                       QStringLiteral("seconds"));
    const QCommandLineOption report(QStringLiteral("report"),
                                    texts::installAllHelpReport.get(language),
                                    QStringLiteral("file"));
    const QCommandLineOption reinstall(QStringLiteral("reinstall"),
                                       texts::installAllHelpReinstall.get(language));
    parser.addOptions({to, wait, json, timeLimit, report, reinstall});
    // With --json, a usage error is a document on standard output too.
    const bool wantsJson = arguments.contains(QStringLiteral("--json"));
    const auto refuse = [wantsJson](const QString& message) {
        if (wantsJson) {
            printFailureDocument(usageError, message);
        }
        return usage(message);
    };
    QString indexLink;
    if (const auto exitCode =
            parseCommon(parser, arguments, QStringLiteral("install-all"), indexLink)) {
        if (*exitCode == usageError && wantsJson) {
            printFailureDocument(usageError, parser.errorText());
        }
        return *exitCode;
    }
    std::optional<int> seconds;
    if (parser.isSet(timeLimit)) {
        bool number = false;
        seconds = parser.value(timeLimit).toInt(&number);
        if (!number || *seconds < 0) {
            return refuse(
                texts::installAllTimeLimitNotSeconds.get(language).arg(parser.value(timeLimit)));
        }
    }
    if (!parser.isSet(to) || parser.value(to).isEmpty()) {
        return refuse(texts::installAllNeedsFolder.get(language));
    }
    if ((parser.isSet(json) || parser.isSet(report)) && !parser.isSet(wait)) {
        return refuse(texts::installAllJsonNeedsWait.get(language));
    }
    return Run([options = InstallAllOptions{indexLink, parser.value(to), parser.isSet(wait),
                                            parser.isSet(json), seconds, parser.value(report),
                                            parser.isSet(reinstall)}](HttpClient& network) {
        return runInstallAll(network, options);
    });
}

Parsed parseUpdate(const QStringList& arguments) {
    QCommandLineParser parser;
    const Language language = systemLanguage();
    parser.setApplicationDescription(texts::cliHelpUpdate.get(language));
    const QCommandLineOption check(QStringLiteral("check"),
                                   texts::cliHelpUpdateCheck.get(language));
    parser.addOptions({check, indexKeyOption()});
    QString indexLink;
    if (const auto exitCode = parseCommon(parser, arguments, QStringLiteral("update"), indexLink)) {
        return *exitCode;
    }
    const std::variant<QString, int> indexKey = indexKeyOf(parser);
    if (const int* exitCode = std::get_if<int>(&indexKey)) {
        return *exitCode;
    }
    return Run([indexLink, checkOnly = parser.isSet(check), key = std::get<QString>(indexKey)](
                   HttpClient& network) { return runUpdate(network, indexLink, key, checkOnly); });
}

int runCommandLine(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torvane-cli"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build::version));
    // Qt's own texts of a command's help and its parse errors, in French from Qt's translation;
    // only while the command line is read.
    QTranslator qtTexts;
    if (systemLanguage() == Language::French &&
        qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }

    QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    if (command == u"-h" || command == u"--help") {
        printOut(texts::cliHelp.get(systemLanguage()));
        return success;
    }
    if (command == u"-v" || command == u"--version") {
        printOut(QStringLiteral("torvane-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return success;
    }
    const std::map<QString, std::function<Parsed(const QStringList&)>> commands{
        {QStringLiteral("catalogue"), parseCatalogue},
        {QStringLiteral("checksums"), parseChecksums},
        {QStringLiteral("download"), parseDownload},
        {QStringLiteral("install-all"), parseInstallAll},
        {QStringLiteral("update"), parseUpdate},
    };
    const auto found = commands.find(command);
    if (found == commands.end()) {
        const Language language = systemLanguage();
        return usage(command.isEmpty() ? texts::cliCommandNeeded.get(language)
                                       : texts::cliUnknownCommand.get(language).arg(command));
    }
    arguments.removeAt(1);
    const Parsed parsed = found->second(arguments);
    QCoreApplication::removeTranslator(&qtTexts);
    if (const int* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }

    installLogSink(&printErrUtf8);
    setConsoleLineStream(stderr);
    const auto network = std::make_unique<HttpClient>();
    // Started from the event loop, so that exit() always finds the loop running.
    QTimer::singleShot(0, &app, [&network, run = std::get<Run>(parsed), &app] {
        QCoro::connect(run(*network), &app, [](int exitCode) { QCoreApplication::exit(exitCode); });
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    const int exitCode = runCommandLine(argc, argv);
    if (const std::optional<QString> failure = outputFailure()) {
        printErr(
            QStringLiteral("torvane-cli: the output could not be written: %1\n").arg(*failure));
        return outputLost;
    }
    return exitCode;
}
