#include "catalogue_json.h"

#include "catalogue/catalogue_reader.h"

#include <QJsonArray>

namespace torvane::cli {

namespace {

QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject catalogueToJson(const Catalogue& catalogue) {
    QJsonArray families;
    for (const Downloadables::Entry& entry : catalogue.downloadables.entries()) {
        families.append(QJsonObject{
            {QStringLiteral("key"), entry.key},
            {QStringLiteral("nameWithoutVersion"), entry.info.nameWithoutVersion},
            {QStringLiteral("versions"), QJsonArray::fromStringList(entry.info.versions())},
            {QStringLiteral("extensionName"), entry.info.extensionName},
            {QStringLiteral("latest"), entry.info.getLastVersionName()},
        });
    }
    QJsonArray softwares;
    for (const auto& software : catalogue.packsFile.softwares) {
        softwares.append(QJsonObject{
            {QStringLiteral("name"), software->name},
            {QStringLiteral("indexPath"), optionalText(software->indexPath)},
            {QStringLiteral("packs"), QJsonArray::fromStringList(software->packs)},
        });
    }
    return QJsonObject{
        {QStringLiteral("entries"), QJsonArray::fromStringList(catalogue.entries)},
        {QStringLiteral("families"), families},
        {QStringLiteral("softwares"), softwares},
        {QStringLiteral("packs"), QJsonArray::fromStringList(catalogue.packs)},
        {QStringLiteral("updateSetupName"), optionalText(catalogue.update.updateSetupName)},
    };
}

} // namespace torvane::cli
