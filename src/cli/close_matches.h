#pragma once

#include <QString>
#include <QStringList>

namespace torvane::cli {

// The candidates a mistyped name probably meant: those that hold it or that it holds, ignoring
// case, and those at most two edits away.
QStringList closeMatches(const QString& name, const QStringList& candidates);

} // namespace torvane::cli
