#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace torvane {

// One family of files on the index that differ only by their version, such as Setup_Foo_1.9.exe
// and Setup_Foo_1.10.exe; or one file without version.
class DownloadableInfo {
public:
    explicit DownloadableInfo(QString nameWithoutVersion = {}, QString extensionName = {});

    // Everything before the version ("Setup_Foo_", "Resources/Setup_Torvane_"), or before the
    // extension for a file without version ("Resources/packs").
    QString nameWithoutVersion;
    // The extension, with its dot, of the file that brought the greatest version.
    QString extensionName;

    // Ascending; versions that compare equal are kept once (the first one stays).
    const QStringList& versions() const { return m_versions; }

    // Adds a version found with the given extension. The extension becomes the family's when the
    // version is above every other one. Throws FormatError for a version that cannot be read.
    void addVersion(const QString& version, const QString& extension);
    // The same with the version already read by VersionUtilities::parse.
    void addVersion(const QString& version, std::vector<std::int64_t> parsed,
                    const QString& extension);

    // The greatest version; throws RangeError when the family has none.
    const QString& getLastVersion() const;
    // The file name of the latest file: name, greatest version (if any), extension.
    QString getLastVersionName() const;
    // Appends the same file name to `text`.
    void appendLastVersionName(QString& text) const;
    // True when the greatest version is strictly above the application's own.
    bool lastVersionAvailableIsAbove() const;

private:
    QStringList m_versions;
    std::vector<std::vector<std::int64_t>> m_parsedVersions;
};

} // namespace torvane
