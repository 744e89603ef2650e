#pragma once

#include "catalogue/downloadables.h"

#include <QString>

#include <optional>

// The plain way to find a software's setup: every latest file name of the index against both
// name patterns, the longest match winning. Tests and benchmarks hold the fast matcher to it.
std::optional<QString> literalVersionedMatch(const torvane::Downloadables& downloadables,
                                             const QString& name);
