#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

// What a finished task gave: its value, or the failure it raised.
template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    // True when the task failed with an exception of type E (or derived from it).
    template <typename E>
    bool failedWith() const {
        if (!error) {
            return false;
        }
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
};

template <>
struct TaskOutcome<void> : TaskOutcome<bool> {};

namespace detail {

template <typename T>
QCoro::Task<TaskOutcome<T>> capture(QCoro::Task<T> task) {
    TaskOutcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome.value = true;
        } else {
            outcome.value = co_await task;
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

// Runs the task to its end on a nested event loop (tests only) and returns what it gave, so that
// a failure does not leave QCoro::waitFor waiting forever.
template <typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task) {
    return QCoro::waitFor(detail::capture(std::move(task)));
}
