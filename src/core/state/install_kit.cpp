#include "state/install_kit.h"

#include "download/part_file.h"
#include "install_all/kit_file.h"
#include "install_all/setup_selection.h"
#include "net/errors.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFile>

#include <filesystem>

namespace torvane {

namespace {

using namespace install_all;

std::filesystem::path pathOf(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size()));
}

const QString kitName =
    QString::fromLatin1(kitFileName.data(), static_cast<qsizetype>(kitFileName.size()));

Kit kitIn(const QString& folder) {
    QFile file(folder + kitName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parseKit(file.readAll().toStdString());
}

// Switches a person wrote into the kit: marked so, or not those Torvane recognised for the kind.
bool editedByHand(const KitEntry& kept) {
    return kept.from == SwitchesFrom::edited ||
           (kept.from == SwitchesFrom::recognised && kept.switches != silentSwitches(kept.kind));
}

} // namespace

QStringList setupsIn(const QString& folder) {
    QStringList setups;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (classifyFolderFile(name.toStdString()) == FolderFile::setup) {
            setups << name;
        }
    }
    return setups;
}

void writeInstallKit(const QString& folder, const std::optional<SwitchesFile>& switches) {
    const Kit previous = kitIn(folder);
    std::vector<KitEntry> entries;
    for (const QString& setup : setupsIn(folder)) {
        const std::string name = setup.toStdString();
        KitEntry entry{
            name, recogniseInstallerFile(pathOf(folder + setup)), SwitchesFrom::recognised, {}};
        entry.switches = silentSwitches(entry.kind);
        const KitEntry* kept = previous.find(name);
        // A kept kind that is no longer the file's: another file now has that name.
        if (kept && kept->kind == entry.kind && editedByHand(*kept)) {
            entry.from = SwitchesFrom::edited;
            entry.switches = kept->switches;
        } else if (switches) {
            if (const std::optional<QString> chosen = switches->switchesFor(setup)) {
                entry.from = SwitchesFrom::administrator;
                entry.switches = chosen->toStdString();
            }
        } else if (kept && kept->from == SwitchesFrom::administrator) {
            entry.from = SwitchesFrom::administrator;
            entry.switches = kept->switches;
        }
        entries.push_back(std::move(entry));
    }
    const std::string text = formatKit(entries);
    PartFile file(folder + kitName);
    if (!file.open() || !file.write(QByteArrayView(text.data(), qsizetype(text.size()))) ||
        !file.commit()) {
        throw FileSystemError(texts::cannotWriteFile, file.fileName(), file.errorString());
    }
}

} // namespace torvane
