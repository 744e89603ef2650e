#include "catalogue_command.h"

#include "catalogue/catalogue_reader.h"
#include "catalogue/setup_rank.h"
#include "catalogue_json.h"
#include "catalogue_table.h"
#include "close_matches.h"
#include "console.h"
#include "console_dialogs.h"
#include "exit_codes.h"
#include "logging/logger.h"
#include "net/index_client.h"
#include "setup_ranking.h"
#include "state/refresh_failure.h"
#include "text/control_characters.h"
#include "text/localized_texts.h"

namespace torvane::cli {

namespace {

// The setups of a software of the packs file in rank order; a usage error for another name.
int printRanking(const Catalogue& catalogue, const QString& name, const setup_rule::Pc& pc) {
    QStringList names;
    for (const auto& software : catalogue.packsFile.softwares) {
        if (software->name == name) {
            printOut(setupRankingText(catalogue, *software, pc));
            return success;
        }
        names << software->name;
    }
    const Language language = systemLanguage();
    QString message = QStringLiteral("torvane-cli: ") +
                      texts::cliUnknownSoftware.get(language).arg(escapeControlCharacters(name));
    if (const QStringList matches = closeMatches(name, names); !matches.isEmpty()) {
        message += texts::cliDidYouMean.get(language).arg(
            escapeControlCharacters(matches.join(QStringLiteral(", "))));
    }
    printErr(message + u'\n');
    return usageError;
}

} // namespace

QCoro::Task<int> runCatalogue(HttpClient& manager, CatalogueOptions options) {
    const Logger logger(QStringLiteral("Torvane"));
    IndexClient client(manager);
    std::exception_ptr refreshFailure;
    try {
        const setup_rule::Pc pc =
            pcOf(options.architecture.value_or(thisPcArchitecture()), systemLanguage());
        QCoro::Task<Catalogue> reading =
            readCatalogue(client, options.indexLink, logger, {}, options.indexKey, pc);
        const Catalogue catalogue = co_await reading;
        const Language language = systemLanguage();
        for (const Text& warning : catalogue.warnings) {
            printWarningLine(texts::indexChecksums.get(language), warning(language));
        }
        if (options.why) {
            co_return printRanking(catalogue, *options.why, pc);
        }
        if (options.json) {
            printOutUtf8(catalogueJson(catalogue));
        } else {
            printOut(catalogueToTable(catalogue, language));
        }
        co_return success;
    } catch (const std::exception&) {
        refreshFailure = std::current_exception();
    }
    // Said as every command that reads the catalogue says it.
    const Language language = systemLanguage();
    ConsoleDialogs dialogs(language);
    QCoro::Task<> reporting =
        reportRefreshFailure(dialogs, logger, refreshFailure, language, QUrl(options.indexLink));
    co_await reporting;
    co_return failure;
}

} // namespace torvane::cli
