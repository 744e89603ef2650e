#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

// The index's checksums ("Resources/SHA256SUMS", optional), in the forms sha256sum writes and
// reads: "<64 hex digits>  <path>" a line ("*" for the second blank in binary mode, or a single
// blank), or "SHA256 (<path>) = <64 hex digits>" (--tag, as BSD tools write), "#" beginning a
// comment line, lines ending with LF or CR LF, a byte order mark before the first. A path holding a
// backslash, a line feed or a carriage return is written escaped ("\\", "\n", "\r") on a line that
// begins with a backslash. Paths are UTF-8, relative to the index link, and name a file of the
// index as sha256sum -c opens it: "/" between folders, empty and "." parts dropped; one that is
// absolute or climbs out of it ("..") names none.
struct ChecksumsFile {
    // SHA-256 digests (32 bytes) by path.
    QHash<QString, QByteArray> digests;
    // The line each path is first listed on.
    QHash<QString, qsizetype> lines;
    // The paths given two different digests: they have none in `digests`.
    QSet<QString> twoDigests;
    // "line N: why" for each line left out, and for each path given a second digest.
    QStringList problems;

    // The digest of the file at `path` (relative to the index link), when the file lists it.
    std::optional<QByteArray> digestOf(const QString& path) const;
};

ChecksumsFile readChecksumsFile(QByteArrayView bytes);

// The line sha256sum writes for `path` (its escaped form when the path needs one), with its line
// feed. `digest` is the SHA-256 itself, not its hexadecimal text.
QByteArray checksumLine(const QByteArray& digest, const QString& path);

} // namespace torvane
