#pragma once

#include "run_texts.h"
#include "setup_rule/setup_rank.h"

namespace torvane::install_all {

// The line of a setup skipped for another setup of its software: "%1" the one skipped, "%2" the
// one installed instead.
const RunText& skipText(setup_rule::YieldReason reason);

} // namespace torvane::install_all
