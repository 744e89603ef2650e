#pragma once

#include "catalogue/catalogue_reader.h"
#include "setup_rule/setup_rank.h"

#include <QString>

namespace torvane::cli {

// The setups of `software` (one of the catalogue's) among the catalogue's entries, best first for
// `pc`, each with the step of the rule that placed it below the one before: what
// `catalogue --why` prints. The first says when it is chosen only for want of a setup the PC can
// run or of a release. A software matched by its exact path says so instead. In the system's
// language.
QString setupRankingText(const Catalogue& catalogue, const Software& software,
                         const setup_rule::Pc& pc);

} // namespace torvane::cli
