#pragma once

#include "catalogue/downloadable_info.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace torvane {

class Logger;

// The families found on the index, by key, in the order their keys were first seen.
class Downloadables {
public:
    struct Entry {
        QString key;
        DownloadableInfo info;
    };

    const DownloadableInfo* find(const QString& key) const;
    // The family under `key`, inserted empty at the end when there is none.
    DownloadableInfo& getOrInsert(const QString& key);
    // Puts `info` under `key`; an existing key keeps its place.
    void put(const QString& key, DownloadableInfo info);

    const std::vector<Entry>& entries() const { return m_entries; }
    size_t size() const { return m_entries.size(); }

private:
    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_positions;
};

// The three parts of a file name: `name` (shortest), `version` (digits and dots) and `extension`
// (the last dot to the very end), as the pattern (.+?)([\d\.]*)(\.[^\.]+)$ finds them when "."
// does not cross a line break and "$" is the very end: within the text after its last line
// break before the extension. Absent when the pattern does not match.
struct FamilyParts {
    QStringView name;
    QStringView version;
    QStringView extension;
};
std::optional<FamilyParts> matchFamilyPattern(QStringView entry);

// Groups crawl entries into families: "Setup_Foo_1.10.exe" joins the family "Setup_Foo_", a file
// without version ("Resources/packs.csv") is a family of its own, an entry without extension is
// left out. An entry whose version cannot be read is left out with a warning, so that one stray
// file does not hide the rest of the index.
Downloadables getDownloadablesInfo(const QStringList& entries, const Logger& logger);

// True when getDownloadablesInfo puts `entry` into a family.
bool joinsAFamily(QStringView entry);

} // namespace torvane
