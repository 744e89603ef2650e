#include "build_settings.h"
#include "catalogue_command.h"
#include "console.h"
#include "exit_codes.h"
#include "index_link_option.h"
#include "logging/log_sink.h"
#include "net/network_access.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>
#include <qcoro/qcorotask.h>

using namespace torvane;
using namespace torvane::cli;

namespace {

const QString generalHelp = QStringLiteral(
    "Usage: torvane-cli <command> [options]\n"
    "\n"
    "Reads a Torvane index website without the window.\n"
    "\n"
    "Commands:\n"
    "  catalogue   Crawl the index, read its packs file and print every software with its\n"
    "              latest setup, the packs and the update of Torvane found on the index.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help, or a command's help with <command> --help.\n"
    "  -v, --version  Show the version.\n");

int usage(const QString& message) {
    printErr(QStringLiteral("torvane-cli: ") + message +
             QStringLiteral("\nTry 'torvane-cli --help'.\n"));
    return usageError;
}

// Parses the catalogue command's options; returns the exit code when there is nothing to run.
std::variant<CatalogueOptions, int> parseCatalogue(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Crawl the index and print its catalogue. Log lines go to standard error."));
    const QCommandLineOption indexLink(QStringLiteral("index-link"),
                                       QStringLiteral("Address of the index website (default: %1).")
                                           .arg(QString::fromUtf8(build::indexLink)),
                                       QStringLiteral("url"), QString::fromUtf8(build::indexLink));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON document instead of a table."));
    parser.addOptions({indexLink, json});
    const QCommandLineOption help = parser.addHelpOption();

    if (!parser.parse(arguments)) {
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        printOut(parser.helpText().replace(QCoreApplication::applicationFilePath(),
                                           QStringLiteral("torvane-cli catalogue")));
        return success;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usage(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    const std::optional<QString> link = parseIndexLink(parser.value(indexLink));
    if (!link) {
        return usage(QStringLiteral("'%1' is not an http:// or https:// address")
                         .arg(parser.value(indexLink)));
    }
    return CatalogueOptions{*link, parser.isSet(json)};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torvane-cli"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build::version));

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
    if (command != u"catalogue") {
        return usage(command.isEmpty() ? QStringLiteral("a command is needed")
                                       : QStringLiteral("unknown command '%1'").arg(command));
    }
    arguments.removeAt(1);
    const auto parsed = parseCatalogue(arguments);
    if (const int* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }

    installLogSink();
    const auto manager = createNetworkAccessManager();
    // Started from the event loop, so that exit() always finds the loop running.
    QTimer::singleShot(0, &app, [&manager, options = std::get<CatalogueOptions>(parsed), &app] {
        QCoro::connect(runCatalogue(*manager, options), &app,
                       [](int exitCode) { QCoreApplication::exit(exitCode); });
    });
    return QCoreApplication::exec();
}
