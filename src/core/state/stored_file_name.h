#pragma once

#include <QHash>
#include <QString>

namespace torvane {

// The name under which a setup is stored in the download folder: its index path with every "/"
// written "__", so that folders on the index become part of one file name.
QString storedFileName(const QString& indexPath);

// Throws FormatError when the stored name could leave the download folder or name something else
// on Windows: "\" or ":" (other folders, drives, alternate streams), characters Windows forbids,
// control characters, "." or "..", a device name (CON, NUL, COM1...), a final dot or blank.
void checkStoredFileName(const QString& fileName);

// The stored names of one download batch, each claimed by one software only: two index paths can
// give one stored name ("a/b.exe" and "a__b.exe"), and on Windows names that differ only by case
// are one file.
class StoredNameClaims {
public:
    // Throws FormatError when the name cannot be stored (checkStoredFileName) or another software
    // of the batch has claimed it.
    void claim(const QString& fileName, const QString& softwareName);

private:
    // The software that claimed each name, by fileNameKey().
    QHash<QString, QString> m_owners;
};

} // namespace torvane
