#include "build_settings.h"
#include "logging/log_sink.h"
#include "logging/logger.h"
#include "net/certificate_authorities.h"
#include "net/http_client.h"
#include "platform/system_command_runner.h"
#include "state/index_key_validation.h"
#include "state/index_link_validation.h"
#include "window/my_app.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

using namespace torvane;

namespace {

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

const QString help = QStringLiteral(
    "Usage: torvane [options]\n"
    "\n"
    "Downloads the setups of the software of an index website, ready to be installed.\n"
    "\n"
    "Options:\n"
    "  --index-link URL  Address of the index website (default: %1).\n"
    "  --index-key KEY   minisign public key (the last line of its .pub file) the index's\n"
    "                    Resources/SHA256SUMS must be signed with; every setup must then be\n"
    "                    listed in it (default: the build's, %2).\n"
    "  --ca-file FILE    Also trust the certificate authorities of this file (PEM or DER), as\n"
    "                    a company's own authority that signs its servers or its proxy.\n"
    "  -h, --help        Show this help.\n"
    "  -v, --version     Show the version.\n"
    "\n"
    "Without a window, use torvane-cli.\n");

} // namespace

int main(int argc, char* argv[]) {
    // The command line is read before the window system is reached, so that --help and
    // --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    const QCommandLineOption indexLink(QStringLiteral("index-link"), QString(),
                                       QStringLiteral("url"));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QString());
    const QCommandLineOption indexKey(QStringLiteral("index-key"), QString(),
                                      QStringLiteral("key"));
    const QCommandLineOption caFile(QStringLiteral("ca-file"), QString(), QStringLiteral("file"));
    parser.addOptions({indexLink, indexKey, caFile, helpOption, versionOption});
    const QString defaultLink = QString::fromUtf8(build::indexLink);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("torvane: %1\nTry 'torvane --help'.\n")
                          .arg(parser.errorText().isEmpty()
                                   ? QStringLiteral("unexpected argument '%1'")
                                         .arg(parser.positionalArguments().value(0))
                                   : parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        print(stdout, help.arg(defaultLink, *build::indexPublicKey ? QStringLiteral("set")
                                                                   : QStringLiteral("none")));
        return 0;
    }
    if (parser.isSet(versionOption)) {
        print(stdout, QStringLiteral("torvane %1\n").arg(QString::fromUtf8(build::version)));
        return 0;
    }
    if (parser.isSet(caFile)) {
        if (const std::optional<QString> refusal = caFileRefusal(parser.value(caFile))) {
            print(stderr, QStringLiteral("torvane: %1\n").arg(*refusal));
            return 2;
        }
    }
    std::optional<QString> link;
    if (parser.isSet(indexLink)) {
        link = parser.value(indexLink);
        if (const std::optional<QString> refusal = indexLinkRefusal(*link)) {
            print(stderr, QStringLiteral("torvane: %1\n").arg(*refusal));
            return 2;
        }
    }
    std::optional<QString> key;
    if (parser.isSet(indexKey)) {
        key = parser.value(indexKey).trimmed();
        if (const std::optional<QString> refusal = indexKeyRefusal(*key)) {
            print(stderr, QStringLiteral("torvane: %1\n").arg(*refusal));
            return 2;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("torvane"));
    QApplication::setApplicationVersion(QString::fromUtf8(build::version));
    // Every record of every logger goes out from the first one on.
    installLogSink();
    for (const QString& problem : trustCertificateAuthorities(parser.value(caFile))) {
        Logger(QStringLiteral("tls")).warning(problem);
    }
    // Built once the application exists: the settings find install_all.exe beside the program.
    HomePageSettings settings;
    if (link) {
        settings.indexLink = withFinalSlash(*link);
    }
    if (key) {
        settings.indexPublicKey = *key;
    }
    const auto network = std::make_unique<HttpClient>();
    SystemCommandRunner runner;
    gui::MyApp app(*network, runner, std::move(settings));
    app.showWhenReady();
    return QApplication::exec();
}
