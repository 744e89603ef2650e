#pragma once

#include "net/errors.h"

namespace torvane {

// A download was aborted by request.
class CancelException : public Error {
public:
    CancelException()
        : Error(QStringLiteral("Download has been aborted")) {}
};

} // namespace torvane
