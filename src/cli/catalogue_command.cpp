#include "catalogue_command.h"

#include "catalogue/catalogue_reader.h"
#include "catalogue_json.h"
#include "catalogue_table.h"
#include "console.h"
#include "console_dialogs.h"
#include "exit_codes.h"
#include "logging/logger.h"
#include "net/index_client.h"
#include "state/refresh_failure.h"
#include "text/localized_texts.h"

namespace torvane::cli {

QCoro::Task<int> runCatalogue(HttpClient& manager, CatalogueOptions options) {
    const Logger logger(QStringLiteral("Torvane"));
    IndexClient client(manager);
    std::exception_ptr refreshFailure;
    try {
        QCoro::Task<Catalogue> reading =
            readCatalogue(client, options.indexLink, logger, {}, options.indexKey);
        const Catalogue catalogue = co_await reading;
        const Language language = systemLanguage();
        for (const Text& warning : catalogue.warnings) {
            printWarningLine(texts::indexChecksums.get(language), warning(language));
        }
        if (options.json) {
            printOutUtf8(catalogueJson(catalogue));
        } else {
            printOut(catalogueToTable(catalogue));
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
