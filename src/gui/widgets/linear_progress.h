#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace torvane::gui {

// A horizontal progress bar: the value (0 to 1) as a filled part, or a moving stripe while the
// value is unknown.
class LinearProgress : public QWidget {
    Q_OBJECT
public:
    explicit LinearProgress(QWidget* parent = nullptr);

    void setValue(std::optional<double> value);
    // The bar's colour; the window's blue unless set.
    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }
    std::optional<double> value() const { return m_value; }

    QSize sizeHint() const override { return {200, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void animateWhileUnknown();

    std::optional<double> m_value = 0.0;
    qreal m_phase = 0;
    QColor m_color;
    QVariantAnimation* m_stripe;
};

} // namespace torvane::gui
