#pragma once

#include "text/language.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <exception>

namespace torvane {

class Dialogs;
class Logger;

// Logs why the catalogue of `indexLink` could not be read and shows it, in `language`: the
// connectivity dialog when the index could not be reached, the refresh error dialog otherwise.
QCoro::Task<> reportRefreshFailure(Dialogs& dialogs, const Logger& logger,
                                   std::exception_ptr failure, Language language, QUrl indexLink);

} // namespace torvane
