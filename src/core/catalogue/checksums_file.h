#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

// The index's checksums ("Resources/SHA256SUMS", optional), in the format sha256sum writes and
// reads: "<64 hex digits>  <path>" or "<64 hex digits> *<path>" a line, the path relative to the
// index link with "/" between folders, "#" beginning a comment line, lines ending with LF or CR LF.
// A path holding a backslash, a line feed or a carriage return is written escaped ("\\", "\n",
// "\r") on a line that begins with a backslash. Paths are UTF-8 and name a file of the index: one
// that is absolute or climbs out of it ("..") names none, and "./" before a folder or file changes
// nothing.
struct ChecksumsFile {
    // SHA-256 digests (32 bytes) by path.
    QHash<QString, QByteArray> digests;
    // "line N: why" for each line left out.
    QStringList problems;

    // The digest of the file at `path` (relative to the index link), when the file lists it.
    std::optional<QByteArray> digestOf(const QString& path) const;
};

ChecksumsFile readChecksumsFile(QByteArrayView bytes);

// The line sha256sum writes for `path` (its escaped form when the path needs one), with its line
// feed. `digest` is the SHA-256 itself, not its hexadecimal text.
QByteArray checksumLine(const QByteArray& digest, const QString& path);

} // namespace torvane
