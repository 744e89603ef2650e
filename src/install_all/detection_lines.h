#pragma once

#include "install_decision.h"
#include "run_texts.h"

#include <string>
#include <string_view>

namespace torvane::install_all {

// The log line of the decision on `setup`: "Setup_7-Zip_24.08_x64.exe: already installed (24.08):
// 7-Zip 24.08 (x64) 24.08, HKLM 64-bit". `lookedFor`: what was looked for (the software's name,
// or the administrator's Installed as).
std::string decisionLine(const Decision& decision, std::string_view setup,
                         std::string_view lookedFor, Language language);

// The log line of a setup that ended with success but that Windows does not list, at `version`
// when it is known.
std::string notListedLine(std::string_view setup, std::string_view version, Language language);

} // namespace torvane::install_all
