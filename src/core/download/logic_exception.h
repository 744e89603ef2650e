#pragma once

#include "net/errors.h"

namespace torvane {

// A download was used against its calling order.
class LogicException : public Error {
public:
    using Error::Error;
};

} // namespace torvane
