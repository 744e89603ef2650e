#pragma once

#include <QByteArray>

namespace torvane {
struct Catalogue;
}

namespace torvane::cli {

// The catalogue as one indented JSON document:
// {"entries", "families", "softwares", "packs", "updateSetupName", "warnings"}
QByteArray catalogueJson(const Catalogue& catalogue);

} // namespace torvane::cli
