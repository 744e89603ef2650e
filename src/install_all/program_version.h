#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace torvane::install_all {

// The version a program's version text starts with: digits and dots, after an optional "v"
// ("24.08", "2.44.0", "5.17.5 (2543)", "v1.2-beta" give 24.08, 2.44.0, 5.17.5, 1.2); absent
// when it starts with none.
std::optional<std::vector<std::int64_t>> readProgramVersion(std::string_view text);

// How two versions compare: -1, 0 or 1 as `a` is below, equal to or above `b`. Windows Installer
// versions (`windowsInstaller`) compare on their first three fields, as Windows Installer itself
// does; others by the catalogue's version order, parts that are only trailing zeros aside
// ("8.6" is "8.6.0": vendors write a version in their setup's name and in the entry it registers
// with a different number of parts).
int compareProgramVersions(std::vector<std::int64_t> a, std::vector<std::int64_t> b,
                           bool windowsInstaller);

} // namespace torvane::install_all
