#include "window/flow_launcher.h"

#include "logging/logger.h"
#include "net/errors.h"

namespace torvane::gui {

namespace {

QCoro::Task<> watch(QCoro::Task<> flow, const Logger* logger) {
    std::exception_ptr failure;
    try {
        co_await flow;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logger->warning(QStringLiteral("Uncaught failure: ") + errorText(failure));
    }
}

} // namespace

void startFlow(QCoro::Task<> flow, const Logger& logger) {
    watch(std::move(flow), &logger);
}

} // namespace torvane::gui
