#pragma once

#include <QtGlobal>

#include <chrono>

namespace torvane {

struct NetworkSettings {
    // A request that sends or receives nothing for this long fails as a socket error.
    std::chrono::milliseconds inactivityTimeout{30'000};
    // Listing pages and the packs file are read whole; a larger answer is refused.
    qint64 maxTextBytes = 32 * 1024 * 1024;
};

} // namespace torvane
