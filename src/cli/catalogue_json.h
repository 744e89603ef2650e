#pragma once

#include <QJsonObject>

namespace torvane {
struct Catalogue;
}

namespace torvane::cli {

// {"entries", "families", "softwares", "packs", "updateSetupName"}
QJsonObject catalogueToJson(const Catalogue& catalogue);

} // namespace torvane::cli
