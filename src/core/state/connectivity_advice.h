#pragma once

#include "text/text.h"

#include <QUrl>

#include <exception>

namespace torvane {

// The server of `address` as the user names it: its host, and its port when the address gives one.
QString serverName(const QUrl& address);

// What a connectivity failure means for the user: the PC seems offline when it found no route or
// no name, otherwise the server at `address` could not be reached (it may be down).
Text connectivityAdvice(const std::exception_ptr& error, const QUrl& address);

} // namespace torvane
