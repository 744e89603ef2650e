#pragma once

namespace torvane::cli {

enum ExitCode {
    success = 0,
    usageError = 2,
    failure = 3,
};

} // namespace torvane::cli
