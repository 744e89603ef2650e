#include "catalogue_table.h"

#include "catalogue/catalogue_reader.h"

namespace torvane::cli {

QString catalogueToTable(const Catalogue& catalogue) {
    const QString notFound = QStringLiteral("(not found on the index)");
    qsizetype nameWidth = 8;
    qsizetype pathWidth = 5;
    for (const auto& software : catalogue.packsFile.softwares) {
        nameWidth = std::max(nameWidth, software->name.size());
        pathWidth = std::max(pathWidth, software->indexPath.value_or(notFound).size());
    }

    const auto row = [&](const QString& name, const QString& path, const QString& packs) {
        return (name.leftJustified(nameWidth) + QStringLiteral("  ") +
                path.leftJustified(pathWidth) + QStringLiteral("  ") + packs)
                   .trimmed() +
               QLatin1Char('\n');
    };

    QString text =
        row(QStringLiteral("SOFTWARE"), QStringLiteral("SETUP"), QStringLiteral("PACKS"));
    for (const auto& software : catalogue.packsFile.softwares) {
        text += row(software->name, software->indexPath.value_or(notFound),
                    software->packs.join(QStringLiteral(", ")));
    }
    text += QStringLiteral("\n%1 software, %2 found on the index\n")
                .arg(catalogue.packsFile.softwares.size())
                .arg(std::count_if(catalogue.packsFile.softwares.begin(),
                                   catalogue.packsFile.softwares.end(),
                                   [](const auto& s) { return s->indexPath.has_value(); }));
    text += QStringLiteral("Packs: ") +
            (catalogue.packs.isEmpty() ? QStringLiteral("none")
                                       : catalogue.packs.join(QStringLiteral(", "))) +
            QLatin1Char('\n');
    text += QStringLiteral("Update: ") +
            catalogue.update.updateSetupName.value_or(QStringLiteral("none")) + QLatin1Char('\n');
    return text;
}

} // namespace torvane::cli
