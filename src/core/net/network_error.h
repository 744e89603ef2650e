#pragma once

#include "net/errors.h"

namespace torvane {

// True for the failures that mean the computer lost its connection: socket errors and HTTP
// protocol errors, bare or inside the index client's error.
bool errorIsNetworkError(const std::exception_ptr& error);

// True for those of them that say the PC itself is off the network (no route, no name found),
// rather than that one server could not be reached.
bool errorMeansOffline(const std::exception_ptr& error);

// True when the server cannot be reached at all any more: it refused the connection, or the PC
// found no route or no name for it. A server that answers, even with an error, is not gone.
bool errorMeansServerGone(const std::exception_ptr& error);

} // namespace torvane
