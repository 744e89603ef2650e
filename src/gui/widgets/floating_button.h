#pragma once

#include "widgets/material_icons.h"
#include "widgets/round_button.h"

#include <chrono>

class QTimer;
class QVariantAnimation;

namespace torvane::gui {

// A circular floating button with a white glyph, or a white spinning ring in its place.
class FloatingButton : public RoundButton {
    Q_OBJECT
public:
    FloatingButton(MaterialIcon icon, const QColor& color, QWidget* parent = nullptr);

    // The colour drawn while the button is disabled.
    void setDisabledColor(const QColor& color);
    // A spinning button is busy: drawn as disabled and deaf to presses, it keeps the keyboard
    // focus, which a disabled one would pass on to the next control.
    void setSpinning(bool spinning);
    bool isSpinning() const { return m_spinning; }

    // For `guard` after it appears, the button ignores presses: one that appears under the
    // pointer in place of another is not pressed by the second click of a double click. A new
    // guard applies at once when the button is guarded.
    void setPressGuard(std::chrono::milliseconds guard);
    bool isGuarded() const;
    // Whether a press does something now: enabled, not spinning, not guarded.
    bool isPressable() const;

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MaterialIcon m_icon;
    QColor m_color;
    QColor m_disabledColor;
    bool m_spinning = false;
    qreal m_angle = 0;
    QVariantAnimation* m_spin;
    QTimer* m_guard;
};

} // namespace torvane::gui
