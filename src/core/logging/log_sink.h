#pragma once

namespace torvane {

// Lets every record through the root logger and writes each as one line on the developer log
// (standard error), flushed at once so lines interleave correctly with other output.
void installLogSink();

} // namespace torvane
