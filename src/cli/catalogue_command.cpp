#include "catalogue_command.h"

#include "catalogue/catalogue_reader.h"
#include "catalogue_json.h"
#include "catalogue_table.h"
#include "console.h"
#include "exit_codes.h"
#include "logging/logger.h"
#include "net/errors.h"
#include "net/index_client.h"

#include <QJsonDocument>

namespace torvane::cli {

QCoro::Task<int> runCatalogue(QNetworkAccessManager& manager, CatalogueOptions options) {
    const Logger logger(QStringLiteral("Torvane"));
    IndexClient client(manager);
    try {
        QCoro::Task<Catalogue> reading = readCatalogue(client, options.indexLink, logger);
        const Catalogue catalogue = co_await reading;
        if (options.json) {
            printOut(QString::fromUtf8(QJsonDocument(catalogueToJson(catalogue)).toJson()));
        } else {
            printOut(catalogueToTable(catalogue));
        }
        co_return success;
    } catch (const std::exception&) {
        const QString text = errorText(std::current_exception());
        logger.warning(QStringLiteral("Error while refreshing: ") + text);
        printErrorLine(text);
    }
    co_return failure;
}

} // namespace torvane::cli
