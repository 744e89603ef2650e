#pragma once

#include <QAbstractButton>

namespace torvane::gui {

// A round button that draws only a glyph. Enter presses it as Space does, a screen reader names
// it by its tooltip, and it is ringed while it has the keyboard focus.
class RoundButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RoundButton(QWidget* parent = nullptr);

protected:
    // Rings `circle` in `color` while the button has the keyboard focus.
    void paintFocusRing(QPainter& painter, const QRectF& circle, const QColor& color) const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace torvane::gui
