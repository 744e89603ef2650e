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
    // Sized once and copied into: the matcher and the JSON write this for every family.
    const QStringView parts[] = {nameWithoutVersion,
                                 m_versions.isEmpty() ? QStringView() : m_versions.last(),
                                 extensionName};
    const qsizetype start = text.size();
    qsizetype size = start;
    for (const QStringView part : parts) {
        size += part.size();
    }
    text.resize(size);
    QChar* out = text.data() + start;
    for (const QStringView part : parts) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    }
}

bool DownloadableInfo::lastVersionAvailableIsAbove() const {
    return VersionUtilities::comparator(getLastVersion(), VersionUtilities::applicationVersion) ==
           1;
}

} // namespace torvane
