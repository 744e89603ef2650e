#pragma once

#include <qcoro/qcorotask.h>

#include <exception>

namespace torvane {

class Dialogs;
class Logger;

// Logs why the catalogue could not be read and shows it: the connectivity dialog when the index
// could not be reached, the refresh error dialog otherwise.
QCoro::Task<> reportRefreshFailure(Dialogs& dialogs, const Logger& logger,
                                   std::exception_ptr failure);

} // namespace torvane
