#pragma once

#include <QtGlobal>

#include <chrono>

namespace torvane {

struct NetworkSettings {
    // A request that sends or receives nothing for this long fails as a socket error.
    std::chrono::milliseconds inactivityTimeout{30'000};
    // Listing pages and the packs file are read whole; a larger answer is refused.
    qint64 maxTextBytes = 32 * 1024 * 1024;
    // A listing page, the packs file or a signature that has not arrived whole by then fails as a
    // time-out, however steadily it trickles in. Setups have no such bound: a large one on a
    // slow line takes as long as it takes.
    std::chrono::milliseconds textDeadline{120'000};
    // A setup's transfer that breaks off is resumed after this pause, doubled at each new try.
    std::chrono::milliseconds resumePause{1'000};
};

} // namespace torvane
