#pragma once

#include "widgets/material_icons.h"

#include <QAbstractButton>

class QVariantAnimation;

namespace torvane::gui {

// A circular floating button with a white glyph, or a white spinning ring in its place.
class FloatingButton : public QAbstractButton {
    Q_OBJECT
public:
    FloatingButton(MaterialIcon icon, const QColor& color, QWidget* parent = nullptr);

    // The colour drawn while the button is disabled.
    void setDisabledColor(const QColor& color);
    void setSpinning(bool spinning);
    bool isSpinning() const { return m_spinning; }

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MaterialIcon m_icon;
    QColor m_color;
    QColor m_disabledColor;
    bool m_spinning = false;
    qreal m_angle = 0;
    QVariantAnimation* m_spin;
};

} // namespace torvane::gui
