#pragma once

#include <QObject>

#include <memory>

namespace torvane {

// Deletes a QObject from the event loop, so an object whose signal is being delivered (a reply
// that just finished) outlives the delivery.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename T>
using LaterDeleted = std::unique_ptr<T, DeleteLater>;

} // namespace torvane
