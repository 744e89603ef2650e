#pragma once

#include <qcoro/qcorotask.h>

namespace torvane {
class Logger;
}

namespace torvane::gui {

// Starts a flow of the home page state without waiting for it. A failure the flow leaves
// uncaught is logged as a warning, so that it is never lost.
void startFlow(QCoro::Task<> flow, const Logger& logger);

} // namespace torvane::gui
