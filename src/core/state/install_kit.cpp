#include "state/install_kit.h"

#include "catalogue/setup_rank.h"
#include "download/part_file.h"
#include "install_all/kit_file.h"
#include "install_all/setup_selection.h"
#include "net/errors.h"
#include "platform/file_name_key.h"
#include "state/stored_file_name.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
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

// A name fit for a field of the kit: tabs and line ends would start another field or line.
std::string kitField(const QString& text) {
    QString field = text;
    for (QChar& c : field) {
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        }
    }
    return field.toStdString();
}

std::string softwareOf(const QString& setup, const QHash<QString, QString>& softwareOfSetup,
                       const Kit& previous, const SoftwareList& softwares) {
    if (const auto known = softwareOfSetup.constFind(fileNameKey(setup));
        known != softwareOfSetup.constEnd()) {
        return kitField(*known);
    }
    if (const KitEntry* kept = previous.find(setup.toStdString());
        kept && !kept->software.empty()) {
        return kept->software;
    }
    const QString* longest = nullptr;
    for (const auto& software : softwares) {
        if ((!longest || software->name.size() > longest->size()) &&
            setupFactsOf(setup, software->name)) {
            longest = &software->name;
        }
    }
    return longest ? kitField(*longest) : std::string();
}

// Switches (or an Installed as) a person wrote into the kit: marked so, or not those Torvane
// recognised for the kind.
bool editedByHand(const KitEntry& kept) {
    return kept.from == SwitchesFrom::edited ||
           (kept.from == SwitchesFrom::recognised &&
            (kept.switches != silentSwitches(kept.kind) || !kept.installedAs.empty()));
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

void writeInstallKit(const QString& folder, const std::optional<SwitchesFile>& switches,
                     const SoftwareList& softwares) {
    const Kit previous = kitIn(folder);
    QHash<QString, QString> softwareOfSetup;
    for (const auto& software : softwares) {
        if (software->indexPath) {
            softwareOfSetup.insert(fileNameKey(storedFileName(*software->indexPath)),
                                   software->name);
        }
    }
    std::vector<KitEntry> entries;
    for (const QString& setup : setupsIn(folder)) {
        const std::string name = setup.toStdString();
        KitEntry entry{name,
                       softwareOf(setup, softwareOfSetup, previous, softwares),
                       recogniseInstallerFile(pathOf(folder + setup)),
                       SwitchesFrom::recognised,
                       {}};
        entry.switches = silentSwitches(entry.kind);
        const KitEntry* kept = previous.find(name);
        // A kept kind that is no longer the file's: another file now has that name.
        if (kept && kept->kind == entry.kind && editedByHand(*kept)) {
            entry.from = SwitchesFrom::edited;
            entry.switches = kept->switches;
            entry.installedAs = kept->installedAs;
        } else if (switches) {
            if (const std::optional<QString> chosen = switches->switchesFor(setup)) {
                entry.from = SwitchesFrom::administrator;
                entry.switches = chosen->toStdString();
                entry.installedAs = kitField(switches->installedAsFor(setup));
            }
        } else if (kept && kept->from == SwitchesFrom::administrator) {
            entry.from = SwitchesFrom::administrator;
            entry.switches = kept->switches;
            entry.installedAs = kept->installedAs;
        }
        entries.push_back(std::move(entry));
    }
    // In the packs file's order, which install_all.exe follows (a runtime listed before what needs
    // it installs first); the setups of no software of the catalogue after them, by name.
    QHash<QString, qsizetype> rank;
    for (qsizetype i = 0; i < qsizetype(softwares.size()); ++i) {
        rank.insert(softwares[size_t(i)]->name.toCaseFolded(), i);
    }
    const auto rankOf = [&rank, &softwares](const KitEntry& entry) {
        return rank.value(QString::fromStdString(entry.software).toCaseFolded(),
                          qsizetype(softwares.size()));
    };
    std::stable_sort(
        entries.begin(), entries.end(),
        [&rankOf](const KitEntry& a, const KitEntry& b) { return rankOf(a) < rankOf(b); });
    const std::string text = formatKit(entries);
    PartFile file(folder + kitName);
    if (!file.open() || !file.write(QByteArrayView(text.data(), qsizetype(text.size()))) ||
        !file.commit()) {
        throw FileSystemError(texts::cannotWriteFile, file.fileName(), file.errorString());
    }
}

} // namespace torvane
