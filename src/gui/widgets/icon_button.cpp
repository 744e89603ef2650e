#include "widgets/icon_button.h"

#include "widgets/theme.h"

#include <QPainter>

namespace torvane::gui {

namespace {

constexpr int glyphSize = 20;
constexpr qreal badgeDiameter = 8;

} // namespace

IconButton::IconButton(MaterialIcon icon, QWidget* parent)
    : RoundButton(parent)
    , m_icon(icon) {}

void IconButton::setIconColors(const QColor& enabled, const QColor& disabled) {
    m_enabledColor = enabled;
    m_disabledColor = disabled;
    update();
}

void IconButton::setBadge(bool shown) {
    if (shown != m_badge) {
        m_badge = shown;
        update();
    }
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (isEnabled() && (underMouse() || hasFocus())) {
        QColor highlight = m_enabledColor;
        highlight.setAlpha(isDown() ? 60 : 30);
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlight);
        painter.drawEllipse(box.center(), box.width() / 2 - 1, box.height() / 2 - 1);
    }
    paintFocusRing(painter, box.adjusted(2, 2, -2, -2), m_enabledColor);
    paintIcon(painter, box, m_icon, isEnabled() ? m_enabledColor : m_disabledColor, glyphSize);
    if (m_badge) {
        const QRectF glyph(box.center() - QPointF(glyphSize / 2.0, glyphSize / 2.0),
                           QSizeF(glyphSize, glyphSize));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors::updateDot);
        painter.drawEllipse(QRectF(glyph.right() - badgeDiameter / 2 - 1, glyph.top() - 2,
                                   badgeDiameter, badgeDiameter));
    }
}

} // namespace torvane::gui
