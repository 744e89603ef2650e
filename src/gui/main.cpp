#include "build_settings.h"
#include "logging/log_sink.h"
#include "logging/logger.h"
#include "net/certificate_authorities.h"
#include "net/http_client.h"
#include "platform/system_command_runner.h"
#include "state/index_key_validation.h"
#include "state/index_link_validation.h"
#include "text/language.h"
#include "text/localized_texts.h"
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

} // namespace

int main(int argc, char* argv[]) {
    // The command line is read before the window system is reached, so that --help and
    // --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const Language language = systemLanguage();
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
        print(stderr,
              QStringLiteral("torvane: %1\n%2\n")
                  .arg(parser.errorText().isEmpty() ? texts::unexpectedArgument.get(language).arg(
                                                          parser.positionalArguments().value(0))
                                                    : parser.errorText(),
                       texts::tryWindowHelp.get(language)));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        print(stdout, texts::windowHelp.get(language).arg(
                          defaultLink, *build::indexPublicKey ? texts::indexKeySet.get(language)
                                                              : texts::indexKeyNone.get(language)));
        return 0;
    }
    if (parser.isSet(versionOption)) {
        print(stdout, QStringLiteral("torvane %1\n").arg(QString::fromUtf8(build::version)));
        return 0;
    }
    if (parser.isSet(caFile)) {
        if (const std::optional<QString> refusal = caFileRefusal(parser.value(caFile), language)) {
            print(stderr, QStringLiteral("torvane: %1\n").arg(*refusal));
            return 2;
        }
    }
    std::optional<QString> link;
    if (parser.isSet(indexLink)) {
        link = parser.value(indexLink);
        if (const std::optional<QString> refusal = indexLinkRefusal(*link, language)) {
            print(stderr, QStringLiteral("torvane: %1\n").arg(*refusal));
            return 2;
        }
    }
    std::optional<QString> key;
    if (parser.isSet(indexKey)) {
        key = parser.value(indexKey).trimmed();
        if (const std::optional<QString> refusal = indexKeyRefusal(*key, language)) {
            print(stderr, QStringLiteral("torvane: %1\n").arg(*refusal));
            return 2;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("torvane"));
    QApplication::setApplicationVersion(QString::fromUtf8(build::version));
    // Every record of every logger goes out from the first one on.
    installLogSink();
    for (const QString& problem :
         trustCertificateAuthorities(parser.value(caFile), Language::English)) {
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
