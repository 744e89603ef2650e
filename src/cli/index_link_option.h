#pragma once

#include <QString>

#include <optional>

namespace torvane::cli {

// An index link given on the command line: an http or https address with a host, with a final
// "/" added when missing. Absent when the text is no such address.
std::optional<QString> parseIndexLink(const QString& text);

} // namespace torvane::cli
