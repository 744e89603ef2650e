#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>

namespace torvane {

// The one-shot outcome of a job: it ends once, with success or with an error, and any number of
// waiters learn that outcome.
class Completion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isEnded() const { return m_ended; }

    // End with success, or with `error`. Only the first end counts: later calls change nothing
    // and return false.
    bool fulfil();
    bool fail(std::exception_ptr error);

    // Returns once the completion has ended, and throws its error if it failed. Waiters resume on
    // a later turn of the event loop, in the order they began to wait, so that the code ending a
    // completion finishes its own work before any waiter runs (and perhaps drops the job).
    QCoro::Task<void> wait();

Q_SIGNALS:
    // Emitted once, on the turn of the event loop after the end.
    void ended();

private:
    bool end(std::exception_ptr error);

    bool m_ended = false;
    std::exception_ptr m_error;
};

} // namespace torvane
