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

const QString generalHelp = QStringLiteral(
    "Usage: torvane-cli <command> [options]\n"
    "\n"
    "Torvane without the window, for unattended provisioning.\n"
    "\n"
    "Commands:\n"
    "  catalogue    Crawl the index, read its packs file and print every software with its\n"
    "               latest setup, the packs and the update of Torvane found on the index.\n"
    "  checksums    Write the Resources/SHA256SUMS of a folder that is (a copy of) the index.\n"
    "  download     Download the setups of the chosen packs and software into a folder.\n"
    "  install-all  Copy the install script into a folder of setups and start it there, or run\n"
    "               it and wait for it with --wait.\n"
    "  update       Download, check and start the newer Torvane found on the index.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help, or a command's help with <command> --help.\n"
    "  -v, --version  Show the version.\n"
    "\n"
    "Exit status: 0 success, 1 partly failed, 2 usage error, 3 the index cannot be read,\n"
    "4 the output could not be written, 5 installed but a restart is needed (install-all\n"
    "--wait).\n");

int usage(const QString& message) {
    printErr(QStringLiteral("torvane-cli: ") + message + u'\n' +
             texts::tryCliHelp.get(systemLanguage()) + u'\n');
    return usageError;
}

// The options every command shares; returns the exit code when the command must not run.
struct CommonOptions {
    QCommandLineOption indexLink{QStringLiteral("index-link"),
                                 QStringLiteral("Address of the index website (default: %1).")
                                     .arg(QString::fromUtf8(build::indexLink)),
                                 QStringLiteral("url"), QString::fromUtf8(build::indexLink)};
    QCommandLineOption caFile{
        QStringLiteral("ca-file"),
        QStringLiteral("Also trust the certificate authorities of this file (PEM or DER), as a "
                       "company's own authority that signs its servers or its proxy."),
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
        return usage(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    const QString link = parser.value(common.indexLink);
    if (const std::optional<QString> refusal = indexLinkRefusal(link)) {
        return usage(*refusal);
    }
    indexLink = withFinalSlash(link);
    if (parser.isSet(common.caFile)) {
        if (const std::optional<QString> refusal = caFileRefusal(parser.value(common.caFile))) {
            return usage(*refusal);
        }
    }
    for (const QString& problem : trustCertificateAuthorities(parser.value(common.caFile))) {
        printErr(QStringLiteral("torvane-cli: warning: %1\n").arg(problem));
    }
    return std::nullopt;
}

// --index-key, for the commands that read the catalogue.
const QCommandLineOption indexKeyOption(
    QStringLiteral("index-key"),
    QStringLiteral("minisign public key (the last line of its .pub file) the index's "
                   "Resources/SHA256SUMS must be signed with; every setup must then be listed in "
                   "it (default: the build setting TORVANE_INDEX_PUBLIC_KEY%1).")
        .arg(*build::indexPublicKey ? QString() : QStringLiteral(", none")),
    QStringLiteral("key"));

// The key --index-key gives, or the build's; the exit code when it is no key.
std::variant<QString, int> indexKeyOf(const QCommandLineParser& parser) {
    if (!parser.isSet(indexKeyOption)) {
        return QString::fromUtf8(build::indexPublicKey);
    }
    const QString key = parser.value(indexKeyOption).trimmed();
    if (const std::optional<QString> refusal = indexKeyRefusal(key)) {
        return usage(*refusal);
    }
    return key;
}

// --arch, for the commands that choose setups.
const QCommandLineOption architectureOption(
    QStringLiteral("arch"),
    QStringLiteral("Choose each software's setup for PCs of this processor: x64, x86 or arm64 "
                   "(default: this PC's, %1).")
        .arg(architectureOptionName(thisPcArchitecture())),
    QStringLiteral("arch"));

// The architecture --arch names, absent when not given; the exit code when it names none.
std::variant<std::optional<setup_rule::Architecture>, int>
architectureOf(const QCommandLineParser& parser) {
    if (!parser.isSet(architectureOption)) {
        return std::nullopt;
    }
    if (const auto architecture = architectureOfOption(parser.value(architectureOption))) {
        return architecture;
    }
    return usage(QStringLiteral("--arch takes x64, x86 or arm64, not '%1'")
                     .arg(parser.value(architectureOption)));
}

Parsed parseCatalogue(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Crawl the index and print its catalogue. Log lines go to standard error."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON document instead of a table."));
    const QCommandLineOption why(
        QStringLiteral("why"),
        QStringLiteral("Print the setups of one software, best first, each with the step of the "
                       "rule that placed it below the one before."),
        QStringLiteral("name"));
    parser.addOptions({json, why, architectureOption, indexKeyOption});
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
        return usage(QStringLiteral("catalogue: --why and --json do not go together"));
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
    parser.setApplicationDescription(QStringLiteral(
        "Write the SHA-256 of every file under FOLDER, a folder that is (a copy of) the index, to "
        "FOLDER/Resources/SHA256SUMS, in the form sha256sum writes. Sign it with\n"
        "  minisign -Sm FOLDER/Resources/SHA256SUMS\n"
        "for the builds and runs that have an index key."));
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The index's folder."));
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
        return usage(QStringLiteral("checksums needs one FOLDER"));
    }
    return Run([folder = parser.positionalArguments().first()](HttpClient&) -> QCoro::Task<int> {
        co_return runChecksums(folder);
    });
}

Parsed parseDownload(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Download the setups of the chosen packs and software, as the download button does, and "
        "print what was and was not downloaded. Ctrl-C cancels the batch."));
    const QCommandLineOption pack(QStringLiteral("pack"), QStringLiteral("Switch a pack on."),
                                  QStringLiteral("name"));
    const QCommandLineOption select(QStringLiteral("select"),
                                    QStringLiteral("Download a software, whatever its packs."),
                                    QStringLiteral("name"));
    const QCommandLineOption unselect(QStringLiteral("unselect"),
                                      QStringLiteral("Do not download a software."),
                                      QStringLiteral("name"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Folder to download into (default: the user's "
                                               "Setups folder when it exists)."),
                                QStringLiteral("folder"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print the end report as one JSON document."));
    const QCommandLineOption skipExisting(
        QStringLiteral("skip-existing"),
        QStringLiteral(
            "Leave out a setup already in the folder with the length the server announces."));
    parser.addOptions(
        {pack, select, unselect, to, json, skipExisting, architectureOption, indexKeyOption});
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
        return usage(QStringLiteral("--to needs a folder"));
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
    parser.setApplicationDescription(QStringLiteral(
        "Download the newer Torvane found on the index, check its signature and start it."));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Only say whether an update exists (exit status 10 when one does)."));
    parser.addOptions({check, indexKeyOption});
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
        printOut(generalHelp);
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
        return usage(command.isEmpty() ? QStringLiteral("a command is needed")
                                       : QStringLiteral("unknown command '%1'").arg(command));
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
