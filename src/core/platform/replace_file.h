#pragma once

#include <QString>

#include <optional>

namespace torvane {

// Renames the file `from` to `to` in one step, replacing a file already named `to`; both lie in
// the same folder. Returns the system's reason when it cannot.
std::optional<QString> replaceFile(const QString& from, const QString& to);

} // namespace torvane
