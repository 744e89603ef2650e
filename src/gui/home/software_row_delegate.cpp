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
// The whole track of a failed download's ring, under the part it had received.
constexpr int failedTrackAlpha = 0x66;
constexpr int stateIconSize = 24;
constexpr qreal textLeft = 72;
constexpr qreal lineGap = 2;
constexpr qreal greyedOpacity = 0.4;

// Where a row's two lines of text go, and in which fonts.
struct RowText {
    QFont titleFont;
    QFont subtitleFont;
    QRectF title;
    QRectF subtitle;
};

RowText rowText(const QStyleOptionViewItem& option) {
    const QRectF row = option.rect;
    const QRectF switchBox = switchArea(row);
    const QRectF text(row.left() + textLeft, row.top(),
                      switchBox.left() - row.left() - textLeft - 8, row.height());
    RowText lines{option.font, option.font, {}, {}};
    lines.titleFont.setPixelSize(15);
    lines.subtitleFont.setPixelSize(13);
    const qreal titleHeight = QFontMetricsF(lines.titleFont).height();
    const qreal subtitleHeight = QFontMetricsF(lines.subtitleFont).height();
    const qreal top = text.center().y() - (titleHeight + lineGap + subtitleHeight) / 2;
    lines.title = QRectF(text.left(), top, text.width(), titleHeight);
    lines.subtitle = QRectF(text.left(), top + titleHeight + lineGap, text.width(), subtitleHeight);
    return lines;
}

// Whether `text` is cut to fit `width`.
bool isCut(const QString& text, const QFont& font, qreal width) {
    return QFontMetricsF(font).horizontalAdvance(text) > width;
}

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
    if (m_greyed) {
        painter->setOpacity(greyedOpacity);
    }

    const QRectF box = leadingBox(row);
    if (look.indicator) {
        QPen pen(look.indicator->color, ringStroke);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const QRectF ring =
            box.adjusted(ringStroke / 2, ringStroke / 2, -ringStroke / 2, -ringStroke / 2);
        if (look.indicator->failed) {
            QColor track = look.indicator->color;
            track.setAlpha(failedTrackAlpha);
            painter->setPen(QPen(track, ringStroke));
            painter->drawEllipse(ring);
            painter->setPen(pen);
        }
        const double fraction = std::clamp(look.indicator->value.value_or(0.0), 0.0, 1.0);
        // From twelve o'clock, clockwise.
        painter->drawArc(ring, 90 * 16, -static_cast<int>(fraction * 360 * 16));
    }
    paintIcon(*painter, box, look.stateIcon.icon, look.stateIcon.color, stateIconSize);

    const RowText lines = rowText(option);
    // Each line is elided to its width already. A character drawn in a fallback font (CJK) makes
    // the line higher than its font says: clipped to it, the underscores and descenders of the
    // line would not show.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    painter->setFont(lines.titleFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(
        lines.title, flags,
        QFontMetricsF(lines.titleFont).elidedText(look.name, Qt::ElideRight, lines.title.width()));
    painter->setFont(lines.subtitleFont);
    painter->setPen(look.secondLineColor);
    painter->drawText(lines.subtitle, flags,
                      QFontMetricsF(lines.subtitleFont)
                          .elidedText(look.secondLine, Qt::ElideMiddle, lines.subtitle.width()));

    paintSwitch(*painter, switchArea(row),
                {look.activated, look.mode != SwitchToggleableMode::not_activated,
                 look.mode == SwitchToggleableMode::forced,
                 option.state.testFlag(QStyle::State_HasFocus)});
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
        m_model.pressSwitch(index.row());
    }
    return true;
}

bool SoftwareRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // The state icon explains itself; a text cut to fit its row shows whole.
    const SoftwareRowLook look = m_model.look(index.row());
    const RowText lines = rowText(option);
    if (leadingBox(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), look.stateIcon.tooltip, view,
                           leadingBox(option.rect).toRect());
    } else if (lines.title.contains(event->pos()) && look.indicator && look.indicator->failed) {
        // A failed row says why over its name too, after the name when the row cuts it.
        const QString name = isCut(look.name, lines.titleFont, lines.title.width())
                                 ? look.name + QLatin1Char('\n')
                                 : QString();
        QToolTip::showText(event->globalPos(), name + look.stateIcon.tooltip, view,
                           lines.title.toRect());
    } else if (lines.title.contains(event->pos()) &&
               isCut(look.name, lines.titleFont, lines.title.width())) {
        QToolTip::showText(event->globalPos(), look.name, view, lines.title.toRect());
    } else if (lines.subtitle.contains(event->pos()) &&
               isCut(look.secondLine, lines.subtitleFont, lines.subtitle.width())) {
        QToolTip::showText(event->globalPos(), look.secondLine, view, lines.subtitle.toRect());
    } else {
        QToolTip::hideText();
    }
    return true;
}

} // namespace torvane::gui
