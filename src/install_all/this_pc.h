#pragma once

#include "run_texts.h"
#include "setup_rule/setup_rank.h"

namespace torvane::install_all {

// The PC the setups are installed on: Windows' own processor (not the one this program is built
// for, which Windows may emulate) and `language`, the one the run speaks (the first French or
// English of the user's interface languages, as Torvane reads them).
setup_rule::Pc thisPc(Language language);

} // namespace torvane::install_all
