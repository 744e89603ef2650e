#include "catalogue/downloadables.h"

#include "catalogue/version_utilities.h"
#include "logging/logger.h"
#include "net/errors.h"

#include <QRegularExpression>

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

Downloadables getDownloadablesInfo(const QStringList& entries, const Logger& logger) {
    // Name (shortest), version (digits and dots), extension (last dot to the very end). "." does
    // not cross a line break and the end is the end of the text, as the index's patterns mean.
    static const QRegularExpression familyPattern(
        QStringLiteral(R"(([^\n\r\x{2028}\x{2029}]+?)([0-9.]*)(\.[^.]+)\z)"));

    Downloadables downloadables;
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = familyPattern.match(entry);
        if (!match.hasMatch()) {
            continue;
        }
        const QString name = match.captured(1);
        const QString version = match.captured(2);
        const QString extension = match.captured(3);
        if (version.isEmpty()) {
            downloadables.put(entry, DownloadableInfo(name, extension));
            continue;
        }
        try {
            VersionUtilities::parse(version);
        } catch (const FormatError& e) {
            logger.warning(QStringLiteral("Ignoring %1: %2").arg(entry, e.message()));
            continue;
        }
        DownloadableInfo& family = downloadables.getOrInsert(name);
        family.nameWithoutVersion = name;
        family.addVersion(version, extension);
    }
    return downloadables;
}

} // namespace torvane
