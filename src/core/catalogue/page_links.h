#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace torvane {

// The links of one listing page, in page order.
struct PageLinks {
    // Sub-folder links to follow, with their HTML character references decoded and their percent
    // escapes as written: the address of the folder relative to the page (one or more relative
    // segments, each ending with "/").
    QStringList subFolders;
    // Every link's target with its HTML character references and its percent escapes decoded
    // (decodeLinkEscapes).
    QStringList targets;
};

// Reads the links of a listing page. Links with a "." or ".." segment, even written with percent
// escapes ("%2e%2e/"), point back up the tree: they are neither followed nor listed, since
// following them would never end and an address parser would read them as a parent.
PageLinks extractPageLinks(QStringView page);

} // namespace torvane
