#include "catalogue_json.h"

#include "catalogue/catalogue_reader.h"
#include "text/json_writer.h"

namespace torvane::cli {

namespace {

void writeOptional(JsonWriter& json, const std::optional<QString>& text) {
    if (text) {
        json.string(*text);
    } else {
        json.null();
    }
}

void writeList(JsonWriter& json, const QStringList& texts) {
    json.beginArray();
    for (const QString& text : texts) {
        json.string(text);
    }
    json.endArray();
}

} // namespace

// Keys in the order of their text, as in every JSON document the tool writes.
QByteArray catalogueJson(const Catalogue& catalogue) {
    JsonWriter json;
    json.beginObject();
    json.key(u"entries");
    writeList(json, catalogue.entries);

    json.key(u"families");
    json.beginArray();
    QString latest;
    for (const Downloadables::Entry& entry : catalogue.downloadables.entries()) {
        json.beginObject();
        json.key(u"extensionName");
        json.string(entry.info.extensionName);
        json.key(u"key");
        json.string(entry.key);
        json.key(u"latest");
        latest.resize(0);
        entry.info.appendLastVersionName(latest);
        json.string(latest);
        json.key(u"nameWithoutVersion");
        json.string(entry.info.nameWithoutVersion);
        json.key(u"versions");
        writeList(json, entry.info.versions());
        json.endObject();
    }
    json.endArray();

    json.key(u"packs");
    writeList(json, catalogue.packs);

    json.key(u"softwares");
    json.beginArray();
    for (const auto& software : catalogue.packsFile.softwares) {
        json.beginObject();
        json.key(u"indexPath");
        writeOptional(json, software->indexPath);
        json.key(u"installed");
        writeOptional(json, software->installedVersion);
        json.key(u"name");
        json.string(software->name);
        json.key(u"packs");
        writeList(json, software->packs);
        json.key(u"sha256");
        writeOptional(json, software->sha256
                                ? std::optional(QString::fromLatin1(software->sha256->toHex()))
                                : std::nullopt);
        json.endObject();
    }
    json.endArray();

    json.key(u"updateSetupName");
    writeOptional(json, catalogue.update.updateSetupName);

    json.key(u"warnings");
    json.beginArray();
    for (const Text& warning : catalogue.warnings) {
        json.string(warning(systemLanguage()));
    }
    json.endArray();
    json.endObject();
    return json.take();
}

} // namespace torvane::cli
