#include "logging/log_level.h"

namespace torvane {

const LogLevel LogLevel::all{QStringLiteral("ALL"), 0};
const LogLevel LogLevel::finest{QStringLiteral("FINEST"), 300};
const LogLevel LogLevel::fine{QStringLiteral("FINE"), 500};
const LogLevel LogLevel::info{QStringLiteral("INFO"), 800};
const LogLevel LogLevel::warning{QStringLiteral("WARNING"), 900};
const LogLevel LogLevel::severe{QStringLiteral("SEVERE"), 1000};

} // namespace torvane
