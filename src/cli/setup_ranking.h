#pragma once

#include "catalogue/catalogue_reader.h"
#include "setup_rule/setup_rank.h"

#include <QString>

namespace torvane::cli {

// The setups of the software `name` of the catalogue, best first for `pc`, each with the step of
// the rule that placed it below the one before: what `catalogue --why` prints.
QString setupRankingText(const Catalogue& catalogue, const QString& name, const setup_rule::Pc& pc);

} // namespace torvane::cli
