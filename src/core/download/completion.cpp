#include "download/completion.h"

#include <qcoro/qcorosignal.h>

namespace torvane {

bool Completion::fulfil() {
    return end(nullptr);
}

bool Completion::fail(std::exception_ptr error) {
    return end(std::move(error));
}

QCoro::Task<void> Completion::wait() {
    if (!m_ended) {
        auto endedSignal = qCoro(this, &Completion::ended);
        co_await endedSignal;
    }
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

bool Completion::end(std::exception_ptr error) {
    if (m_ended) {
        return false;
    }
    m_ended = true;
    m_error = std::move(error);
    QMetaObject::invokeMethod(this, &Completion::ended, Qt::QueuedConnection);
    return true;
}

} // namespace torvane
