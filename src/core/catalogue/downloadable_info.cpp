#include "catalogue/downloadable_info.h"

#include "catalogue/version_utilities.h"
#include "net/errors.h"

#include <algorithm>

namespace torvane {

DownloadableInfo::DownloadableInfo(QString nameWithoutVersion, QString extensionName)
    : nameWithoutVersion(std::move(nameWithoutVersion))
    , extensionName(std::move(extensionName)) {}

void DownloadableInfo::addVersion(const QString& version, const QString& extension) {
    addVersion(version, VersionUtilities::parse(version), extension);
}

void DownloadableInfo::addVersion(const QString& version, std::vector<std::int64_t> parsed,
                                  const QString& extension) {
    const auto position = std::lower_bound(
        m_parsedVersions.begin(), m_parsedVersions.end(), parsed,
        [](const auto& a, const auto& b) { return VersionUtilities::compareParsed(a, b) < 0; });
    if (position != m_parsedVersions.end() &&
        VersionUtilities::compareParsed(*position, parsed) == 0) {
        return;
    }
    const bool greatest = position == m_parsedVersions.end();
    const auto index = position - m_parsedVersions.begin();
    m_parsedVersions.insert(position, std::move(parsed));
    m_versions.insert(index, version);
    if (greatest) {
        extensionName = extension;
    }
}

const QString& DownloadableInfo::getLastVersion() const {
    if (m_versions.isEmpty()) {
        throw RangeError(QStringLiteral("No element: %1 has no version").arg(nameWithoutVersion));
    }
    return m_versions.last();
}

QString DownloadableInfo::getLastVersionName() const {
    QString name;
    appendLastVersionName(name);
    return name;
}

void DownloadableInfo::appendLastVersionName(QString& text) const {
    const QString* version = m_versions.isEmpty() ? nullptr : &m_versions.last();
    text.reserve(text.size() + nameWithoutVersion.size() + (version ? version->size() : 0) +
                 extensionName.size());
    text.append(nameWithoutVersion);
    if (version) {
        text.append(*version);
    }
    text.append(extensionName);
}

bool DownloadableInfo::lastVersionAvailableIsAbove() const {
    return VersionUtilities::comparator(getLastVersion(), VersionUtilities::applicationVersion) ==
           1;
}

} // namespace torvane
