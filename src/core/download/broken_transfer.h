#pragma once

#include <QtGlobal>

#include <exception>

namespace torvane {

// The failure of a transfer whose connection failed after `received` bytes were stored: it says
// what happened (the server stopped answering, or the transfer broke off) and after how much,
// then `cause`. Of `cause`'s kind (an HttpProtocolError stays one; anything else is a
// SocketError), keeping what it says of the server (refused, offline).
std::exception_ptr brokenTransferError(const std::exception_ptr& cause, qint64 received);

} // namespace torvane
