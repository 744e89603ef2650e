#include "catalogue/downloadables.h"

#include "catalogue/version_utilities.h"
#include "logging/logger.h"
#include "net/errors.h"

#include <algorithm>

namespace torvane {

const DownloadableInfo* Downloadables::find(const QString& key) const {
    const auto position = m_positions.constFind(key);
    return position == m_positions.constEnd() ? nullptr : &m_entries[*position].info;
}

DownloadableInfo& Downloadables::getOrInsert(const QString& key) {
    const auto position = m_positions.constFind(key);
    if (position != m_positions.constEnd()) {
        return m_entries[*position].info;
    }
    m_positions.insert(key, m_entries.size());
    m_entries.push_back({key, DownloadableInfo()});
    return m_entries.back().info;
}

void Downloadables::put(const QString& key, DownloadableInfo info) {
    getOrInsert(key) = std::move(info);
}

namespace {

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

bool isVersionCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

// Read by hand rather than by a regular expression: it runs for every entry of the index.
std::optional<FamilyParts> matchFamilyPattern(QStringView entry) {
    const qsizetype extension = entry.lastIndexOf(u'.');
    if (extension < 0 || extension == entry.size() - 1) {
        return std::nullopt;
    }
    // The name cannot cross a line break, and the version holds none.
    qsizetype start = extension;
    while (start > 0 && !isLineBreak(entry[start - 1])) {
        --start;
    }
    if (start == extension) {
        return std::nullopt;
    }
    qsizetype version = extension;
    while (version > start && isVersionCharacter(entry[version - 1])) {
        --version;
    }
    // The name takes at least one character, the version what is left.
    version = std::max(version, start + 1);
    return FamilyParts{entry.sliced(start, version - start),
                       entry.sliced(version, extension - version), entry.sliced(extension)};
}

Downloadables getDownloadablesInfo(const QStringList& entries, const Logger& logger) {
    Downloadables downloadables;
    // Most entries share a handful of extensions: each is one string, shared by its families.
    QString extension;
    for (const QString& entry : entries) {
        const std::optional<FamilyParts> parts = matchFamilyPattern(entry);
        if (!parts) {
            continue;
        }
        const QString name = parts->name.toString();
        if (parts->extension != extension) {
            extension = parts->extension.toString();
        }
        if (parts->version.isEmpty()) {
            downloadables.put(entry, DownloadableInfo(name, extension));
            continue;
        }
        const QString version = parts->version.toString();
        std::vector<std::int64_t> parsed;
        try {
            parsed = VersionUtilities::parse(version);
        } catch (const FormatError& e) {
            logger.warning(QStringLiteral("Ignoring %1: %2").arg(entry, e.message()));
            continue;
        }
        DownloadableInfo& family = downloadables.getOrInsert(name);
        family.nameWithoutVersion = name;
        family.addVersion(version, std::move(parsed), extension);
    }
    return downloadables;
}

bool joinsAFamily(QStringView entry) {
    const std::optional<FamilyParts> parts = matchFamilyPattern(entry);
    if (!parts) {
        return false;
    }
    if (parts->version.isEmpty()) {
        return true;
    }
    try {
        VersionUtilities::parse(parts->version);
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace torvane
