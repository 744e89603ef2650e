#pragma once

#include <QString>

namespace torvane {
struct Catalogue;
}

namespace torvane::cli {

// The catalogue as a person reads it: one line per software (name, setup on the index, packs),
// then the packs, then the update found.
QString catalogueToTable(const Catalogue& catalogue);

} // namespace torvane::cli
