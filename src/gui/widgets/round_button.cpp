#include "widgets/round_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace torvane::gui {

namespace {

constexpr qreal focusRingWidth = 2;

} // namespace

RoundButton::RoundButton(QWidget* parent)
    : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RoundButton::paintFocusRing(QPainter& painter, const QRectF& circle,
                                 const QColor& color) const {
    if (!hasFocus()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.restore();
}

bool RoundButton::event(QEvent* event) {
    // The button has no text: what its tooltip says is what a screen reader says.
    if (event->type() == QEvent::ToolTipChange) {
        setAccessibleName(toolTip());
    }
    return QAbstractButton::event(event);
}

void RoundButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            animateClick();
        }
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace torvane::gui
