#pragma once

#include "setup_rule/setup_rank.h"

#include <QString>
#include <QStringList>

#include <optional>

// The plain way to find a software's setup: both name patterns (letter case aside) against every
// entry of the index but the files about another one, the one of the highest rank winning. Tests
// and benchmarks hold the fast matcher to it.
std::optional<QString> literalVersionedMatch(const QStringList& entries, const QString& name,
                                             const torvane::setup_rule::Pc& pc = {});
