#pragma once

namespace torvane::install_all {

// Whether this program runs as LocalSystem, as deployment tools start programs: its HKCU is
// then SYSTEM's own, not a person's.
bool runsAsLocalSystem();

} // namespace torvane::install_all
