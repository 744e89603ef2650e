#include "home/software_row_delegate.h"

#include "home/software_list_model.h"
#include "widgets/switch_painter.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace torvane::gui {

namespace {

constexpr qreal leadingSize = 40;
constexpr qreal ringStroke = 4;
constexpr int stateIconSize = 24;
constexpr qreal textLeft = 72;

} // namespace

SoftwareRowDelegate::SoftwareRowDelegate(SoftwareListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model) {}

QRectF SoftwareRowDelegate::leadingBox(const QRectF& row) {
    return {row.left() + 16, row.center().y() - leadingSize / 2, leadingSize, leadingSize};
}

QSize SoftwareRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void SoftwareRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const SoftwareRowLook look = m_model.look(index.row());
    const QRectF row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF box = leadingBox(row);
    if (look.indicator) {
        QPen pen(look.indicator->color, ringStroke);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const QRectF ring =
            box.adjusted(ringStroke / 2, ringStroke / 2, -ringStroke / 2, -ringStroke / 2);
        const double fraction = std::clamp(look.indicator->value.value_or(0.0), 0.0, 1.0);
        // From twelve o'clock, clockwise.
        painter->drawArc(ring, 90 * 16, -static_cast<int>(fraction * 360 * 16));
    }
    paintIcon(*painter, box, look.stateIcon.icon, look.stateIcon.color, stateIconSize);

    const QRectF switchBox = switchArea(row);
    const QRectF text(row.left() + textLeft, row.top(),
                      switchBox.left() - row.left() - textLeft - 8, row.height());
    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    QFont subtitleFont = option.font;
    subtitleFont.setPixelSize(13);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal textHeight = titleMetrics.height() + 2 + subtitleMetrics.height();
    const qreal top = text.center().y() - textHeight / 2;

    painter->setFont(titleFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRectF(text.left(), top, text.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(look.name, Qt::ElideRight, text.width()));
    painter->setFont(subtitleFont);
    painter->setPen(look.secondLineColor);
    painter->drawText(QRectF(text.left(), top + titleMetrics.height() + 2, text.width(),
                             subtitleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      subtitleMetrics.elidedText(look.secondLine, Qt::ElideMiddle, text.width()));

    paintSwitch(*painter, switchBox,
                {look.activated, look.mode != SwitchToggleableMode::not_activated,
                 look.mode == SwitchToggleableMode::forced});
    painter->restore();
}

bool SoftwareRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease &&
        event->type() != QEvent::MouseButtonDblClick) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !switchArea(option.rect).contains(mouse->position())) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const SoftwareRowLook look = m_model.look(index.row());
        if (look.mode != SwitchToggleableMode::not_activated) {
            m_model.toggle(index.row(), !look.activated);
        }
    }
    return true;
}

bool SoftwareRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // Only the state icon explains itself.
    if (leadingBox(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), m_model.look(index.row()).stateIcon.tooltip, view,
                           leadingBox(option.rect).toRect());
    } else {
        QToolTip::hideText();
    }
    return true;
}

} // namespace torvane::gui
