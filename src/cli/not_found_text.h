#pragma once

#include <QString>

namespace torvane::cli {

// What the commands say of a software whose setup is not on the index.
inline const QString notFoundText = QStringLiteral("not found on the index");

} // namespace torvane::cli
