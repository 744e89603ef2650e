#include "catalogue_table.h"

#include "catalogue/catalogue_reader.h"
#include "text/control_characters.h"
#include "text/display_width.h"
#include "text/localized_texts.h"

namespace torvane::cli {

namespace {

// The text followed by blanks up to `width` columns of a terminal.
QString padded(const QString& text, qsizetype width) {
    return text + QString(std::max<qsizetype>(0, width - displayWidth(text)), u' ');
}

} // namespace

QString catalogueToTable(const Catalogue& catalogue, Language language) {
    struct Row {
        QString name;
        QString path;
        QString checksum;
        QString installed;
        QString packs;
    };
    // Names, paths and packs come from the index: shown escaped, they cannot act on a terminal.
    QList<Row> rows{{QStringLiteral("SOFTWARE"), QStringLiteral("SETUP"), QStringLiteral("SHA-256"),
                     QStringLiteral("INSTALLED"), QStringLiteral("PACKS")}};
    for (const auto& software : catalogue.packsFile.softwares) {
        const QString missing =
            u'(' +
            (software->notOfferedReason ? software->notOfferedReason(language)
                                        : texts::notFoundOnIndex.get(language)) +
            u')';
        rows.append({escapeControlCharacters(software->name),
                     escapeControlCharacters(software->indexPath.value_or(missing)),
                     !software->indexPath ? QStringLiteral("-")
                     : software->sha256   ? QStringLiteral("yes")
                                          : QStringLiteral("no"),
                     !software->installedVersion ? QStringLiteral("-")
                     : software->installedVersion->isEmpty()
                         ? QStringLiteral("yes")
                         : escapeControlCharacters(*software->installedVersion),
                     escapeControlCharacters(software->packs.join(QStringLiteral(", ")))});
    }
    qsizetype nameWidth = 0;
    qsizetype pathWidth = 0;
    qsizetype checksumWidth = 0;
    qsizetype installedWidth = 0;
    for (const Row& row : rows) {
        installedWidth = std::max(installedWidth, displayWidth(row.installed));
        nameWidth = std::max(nameWidth, displayWidth(row.name));
        pathWidth = std::max(pathWidth, displayWidth(row.path));
        checksumWidth = std::max(checksumWidth, displayWidth(row.checksum));
    }

    const bool anyInstalled = std::ranges::any_of(catalogue.packsFile.softwares, [](const auto& s) {
        return s->installedVersion.has_value();
    });
    QString text;
    for (const Row& row : rows) {
        text += (padded(row.name, nameWidth) + QStringLiteral("  ") + padded(row.path, pathWidth) +
                 QStringLiteral("  ") + padded(row.checksum, checksumWidth) + QStringLiteral("  ") +
                 // What the PC has installed: only where it can be known, on Windows.
                 (anyInstalled ? padded(row.installed, installedWidth) + QStringLiteral("  ")
                               : QString()) +
                 row.packs)
                    .trimmed() +
                QLatin1Char('\n');
    }
    const SoftwareList& softwares = catalogue.packsFile.softwares;
    text += QStringLiteral("\n%1 software, %2 found on the index, %3 with its SHA-256\n")
                .arg(softwares.size())
                .arg(std::ranges::count_if(softwares,
                                           [](const auto& s) { return s->indexPath.has_value(); }))
                .arg(std::ranges::count_if(softwares,
                                           [](const auto& s) { return s->sha256.has_value(); }));
    text += QStringLiteral("Packs: ") +
            (catalogue.packs.isEmpty()
                 ? QStringLiteral("none")
                 : escapeControlCharacters(catalogue.packs.join(QStringLiteral(", ")))) +
            QLatin1Char('\n');
    text +=
        QStringLiteral("Update: ") +
        escapeControlCharacters(catalogue.update.updateSetupName.value_or(QStringLiteral("none"))) +
        QLatin1Char('\n');
    return text;
}

} // namespace torvane::cli
