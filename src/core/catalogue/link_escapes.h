#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace torvane {

// Listing pages write names percent-encoded ("Caf%C3%A9", "Notepad%2B%2B", "100%25"). The crawl
// reads every escape as UTF-8, except those that would give a name a folder ("%2F"), a NUL
// ("%00") or bytes that are not UTF-8 ("%E9" of a Latin-1 server): those stay as written, and so
// does a "%25" whose "%" would read as the start of such an escape ("%252F"); a bare "%" there
// ("%E%39", the server's three characters "%E9") is written "%25". Kept that way, a decoded path
// says exactly which file the server listed, and encodeIndexPath() gives it back.
QString decodeLinkEscapes(const QString& target);

// The URL path, in ASCII, that asks the server for the file at `path`, a path of decoded crawl
// entries: every character a path cannot hold as it is is escaped, "%" included, but for the
// escapes decodeLinkEscapes() keeps, which go back as they were written.
QByteArray encodeIndexPath(QStringView path);

// The address of `path` (a decoded crawl entry) on the index at `indexLink`.
QUrl indexUrl(const QString& indexLink, QStringView path);

} // namespace torvane
