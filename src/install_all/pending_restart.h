#pragma once

#include <string_view>
#include <vector>

namespace torvane::install_all {

// The marks Windows leaves while a restart is pending, those it holds now: Component Based
// Servicing's RebootPending, Windows Update's RebootRequired, the Session Manager's
// PendingFileRenameOperations (files replaced at the next start).
std::vector<std::string_view> pendingRestartMarks();

} // namespace torvane::install_all
