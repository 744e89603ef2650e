#include "widgets/floating_button.h"

#include "widgets/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace torvane::gui {

namespace {

constexpr qreal diameter = 56;
constexpr int glyphSize = 24;
constexpr qreal spinnerSize = 16;
constexpr qreal spinnerStroke = 2;

} // namespace

FloatingButton::FloatingButton(MaterialIcon icon, const QColor& color, QWidget* parent)
    : RoundButton(parent)
    , m_icon(icon)
    , m_color(color)
    , m_disabledColor(color)
    , m_spin(new QVariantAnimation(this))
    , m_guard(new QTimer(this)) {
    m_guard->setSingleShot(true);
    m_guard->setInterval(0);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

void FloatingButton::setDisabledColor(const QColor& color) {
    m_disabledColor = color;
    update();
}

void FloatingButton::setSpinning(bool spinning) {
    if (spinning == m_spinning) {
        return;
    }
    m_spinning = spinning;
    if (spinning) {
        m_spin->start();
    } else {
        m_spin->stop();
    }
    update();
}

void FloatingButton::setPressGuard(std::chrono::milliseconds guard) {
    m_guard->setInterval(guard);
}

bool FloatingButton::isGuarded() const {
    return m_guard->isActive();
}

bool FloatingButton::isPressable() const {
    return isEnabled() && !m_spinning && !isGuarded();
}

void FloatingButton::showEvent(QShowEvent* event) {
    RoundButton::showEvent(event);
    if (m_guard->interval() > 0) {
        m_guard->start();
    }
}

bool FloatingButton::hitButton(const QPoint& pos) const {
    return isPressable() && RoundButton::hitButton(pos);
}

void FloatingButton::keyPressEvent(QKeyEvent* event) {
    if (!isPressable()) {
        event->ignore();
        return;
    }
    RoundButton::keyPressEvent(event);
}

void FloatingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = QRectF(rect()).center();
    const QRectF circle(center - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));

    // A soft shadow under the button, stronger when it can be pressed.
    const bool active = isEnabled() && !m_spinning;
    painter.setPen(Qt::NoPen);
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, active ? 16 : 8));
        painter.drawEllipse(circle.adjusted(-step, -step + 2, step, step + 2));
    }

    QColor fill = active ? m_color : m_disabledColor;
    if (active && isDown()) {
        fill = fill.darker(115);
    } else if (active && underMouse()) {
        fill = fill.lighter(108);
    }
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    paintFocusRing(painter, circle.adjusted(-2.5, -2.5, 2.5, 2.5), colors::primary);

    if (m_spinning) {
        const QRectF ring(center - QPointF(spinnerSize / 2, spinnerSize / 2),
                          QSizeF(spinnerSize, spinnerSize));
        QPen pen(Qt::white, spinnerStroke);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(ring.adjusted(1, 1, -1, -1), static_cast<int>(-m_angle * 16), 270 * 16);
    } else {
        paintIcon(painter, circle, m_icon, Qt::white, glyphSize);
    }
}

} // namespace torvane::gui
