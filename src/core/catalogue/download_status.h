#pragma once

namespace torvane {

// Where a software stands in the download batches of the current catalogue.
enum class DownloadStatus { NotStarted, InProgress, Ended, Error };

} // namespace torvane
