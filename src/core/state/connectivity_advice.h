#pragma once

#include "text/text.h"

#include <QUrl>

#include <exception>

namespace torvane {

// What a connectivity failure means for the user: the PC seems offline when it found no route or
// no name, otherwise the server at `address` could not be reached (it may be down).
Text connectivityAdvice(const std::exception_ptr& error, const QUrl& address);

} // namespace torvane
