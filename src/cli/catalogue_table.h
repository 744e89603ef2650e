#pragma once

#include "text/language.h"

#include <QString>

namespace torvane {
struct Catalogue;
}

namespace torvane::cli {

// The catalogue as a person reads it: one line per software (name, setup on the index, packs),
// then the packs, then the update found. Why a software has no setup is said in `language`.
QString catalogueToTable(const Catalogue& catalogue, Language language);

} // namespace torvane::cli
