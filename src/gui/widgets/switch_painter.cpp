#include "widgets/switch_painter.h"

#include "widgets/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace torvane::gui {

namespace {

constexpr qreal areaWidth = 56;
constexpr qreal trackWidth = 34;
constexpr qreal trackHeight = 14;
constexpr qreal thumbDiameter = 20;
constexpr qreal focusRingWidth = 2;

} // namespace

QRectF switchArea(const QRectF& row) {
    return {row.right() - areaWidth - 8, row.top(), areaWidth, row.height()};
}

void paintSwitch(QPainter& painter, const QRectF& area, const SwitchLook& look) {
    QColor track;
    QColor thumb;
    if (!look.enabled && look.on) {
        // On, and locked: the pack decides.
        track = colors::paleBlue;
        thumb = QColor(0x90, 0xCA, 0xF9);
    } else if (!look.enabled) {
        track = QColor(0, 0, 0, 0x1F);
        thumb = QColor(0xBD, 0xBD, 0xBD);
    } else if (look.on && look.forced) {
        track = colors::attention;
        thumb = colors::attentionDark;
    } else if (look.on) {
        track = colors::primary;
        track.setAlpha(0x80);
        thumb = colors::primary;
    } else {
        track = QColor(0, 0, 0, 0x52);
        thumb = colors::panel;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF center = area.center();
    const QRectF trackRect(center.x() - trackWidth / 2, center.y() - trackHeight / 2, trackWidth,
                           trackHeight);
    painter.setBrush(track);
    painter.drawRoundedRect(trackRect, trackHeight / 2, trackHeight / 2);

    const qreal thumbX = look.on ? trackRect.right() - thumbDiameter / 2 - 1
                                 : trackRect.left() + thumbDiameter / 2 + 1;
    const QPointF thumbCenter(thumbX, center.y());
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(thumbCenter + QPointF(0, 1), thumbDiameter / 2 + 0.5,
                        thumbDiameter / 2 + 0.5);
    painter.setBrush(thumb);
    painter.drawEllipse(thumbCenter, thumbDiameter / 2, thumbDiameter / 2);

    if (look.focused) {
        const qreal halfHeight = thumbDiameter / 2 + 4;
        const QRectF ring(trackRect.left() - 6, center.y() - halfHeight, trackWidth + 12,
                          2 * halfHeight);
        painter.setPen(QPen(colors::primary, focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, halfHeight, halfHeight);
    }
    painter.restore();
}

bool isSwitchKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
           event.key() == Qt::Key_Enter;
}

} // namespace torvane::gui
