#pragma once

#include <QObject>

#include <optional>

namespace torvane {

// A number (or its absence) that tells its observers when it changes to a different value, so a
// progress view redraws only when there is something new to draw.
class ObservableNumber : public QObject {
    Q_OBJECT
public:
    explicit ObservableNumber(std::optional<double> value = std::nullopt)
        : m_value(value) {}

    std::optional<double> value() const { return m_value; }

    void setValue(std::optional<double> value) {
        if (value == m_value) {
            return;
        }
        m_value = value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::optional<double> m_value;
};

} // namespace torvane
