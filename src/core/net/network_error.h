#pragma once

#include "net/errors.h"

class QNetworkReply;

namespace torvane {

// The one place where Qt's network failures become Torvane's failure kinds. Call it on a
// finished reply that failed; `timedOut` says that the inactivity timeout ended it.
std::exception_ptr errorFromReply(const QNetworkReply& reply, bool timedOut = false);

// True for the failures that mean the computer lost its connection: socket errors and HTTP
// protocol errors, bare or inside the index client's error.
bool errorIsNetworkError(const std::exception_ptr& error);

} // namespace torvane
