#include "home/packs_toggles.h"

#include "widgets/switch_painter.h"
#include "widgets/theme.h"

#include <QAbstractListModel>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace torvane::gui {

namespace {

constexpr int rowHeight = 48;
constexpr int shadowMargin = 6;

} // namespace

// The packs and the position of their switches.
class PackRows : public QAbstractListModel {
public:
    QList<bool> toggleStates;
    PacksToggles::OnToggle onToggle;

    void build(const QStringList& packs, const QList<bool>& activations) {
        toggleStates = activations.mid(0, packs.size());
        toggleStates.resize(packs.size(), false);
        if (packs == m_packs) {
            if (!m_packs.isEmpty()) {
                Q_EMIT dataChanged(index(0), index(rowCount() - 1));
            }
            return;
        }
        beginResetModel();
        m_packs = packs;
        endResetModel();
    }

    void flip(int row) { toggle(row, !toggleStates[row]); }

    void toggle(int row, bool state) {
        toggleStates[row] = state;
        Q_EMIT dataChanged(index(row), index(row));
        onToggle(row, toggleStates[row]);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_packs.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_packs[index.row()];
        }
        return {};
    }

private:
    QStringList m_packs;
};

namespace {

// A pack's row: its name and its switch; only the switch reacts to the pointer.
class PackRowDelegate : public QStyledItemDelegate {
public:
    PackRowDelegate(PackRows& rows, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_rows(rows) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QFont font = nameFont(option);
        const QRectF text = nameArea(option.rect);
        painter->save();
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
        paintSwitch(*painter, switchArea(option.rect),
                    {m_rows.toggleStates[index.row()], true, false,
                     option.state.testFlag(QStyle::State_HasFocus)});
    }

    // A name cut to fit the panel shows whole over it.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QString name = index.data().toString();
        const QRectF text = nameArea(option.rect);
        if (text.contains(event->pos()) &&
            QFontMetricsF(nameFont(option)).horizontalAdvance(name) > text.width()) {
            QToolTip::showText(event->globalPos(), name, view, text.toRect());
        } else {
            QToolTip::hideText();
        }
        return true;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonRelease &&
            event->type() != QEvent::MouseButtonDblClick) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton ||
            !switchArea(option.rect).contains(mouse->position())) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_rows.flip(index.row());
        }
        return true;
    }

private:
    static QFont nameFont(const QStyleOptionViewItem& option) {
        QFont font = option.font;
        font.setPixelSize(15);
        return font;
    }

    static QRectF nameArea(const QRectF& row) {
        const QRectF area = switchArea(row);
        return {row.left() + 16, row.top(), area.left() - row.left() - 16, row.height()};
    }

    PackRows& m_rows;
};

} // namespace

PacksToggles::PacksToggles(QWidget* parent)
    : QWidget(parent)
    , m_rows(new PackRows)
    , m_list(new QListView(this)) {
    setObjectName(QStringLiteral("packsToggles"));
    m_rows->setParent(this);
    m_list->setObjectName(QStringLiteral("packsList"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new PackRowDelegate(*m_rows, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reached by Tab; a click on a switch leaves the keyboard with the software list.
    m_list->setFocusPolicy(Qt::TabFocus);
    m_list->installEventFilter(this);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    styleScrollBar(m_list->verticalScrollBar());
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, colors::panel);
    m_list->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    layout->addWidget(m_list);
}

PacksToggles::~PacksToggles() = default;

void PacksToggles::setOnToggle(OnToggle onToggle) {
    m_rows->onToggle = std::move(onToggle);
}

void PacksToggles::build(const QStringList& packs, const QList<bool>& activations) {
    m_rows->build(packs, activations);
}

const QList<bool>& PacksToggles::toggleStates() const {
    return m_rows->toggleStates;
}

bool PacksToggles::eventFilter(QObject* watched, QEvent* event) {
    // Space or Enter switches the focused pack, as a click on its switch does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isSwitchKey(*key) && m_list->currentIndex().isValid()) {
            if (!key->isAutoRepeat()) {
                m_rows->flip(m_list->currentIndex().row());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PacksToggles::paintEvent(QPaintEvent*) {
    // A soft shadow all around the panel.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF panel =
        QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    for (int step = shadowMargin; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 5 + 3 * (shadowMargin - step)));
        painter.drawRoundedRect(panel.adjusted(-step, -step + 1, step, step + 1), step, step);
    }
    painter.setBrush(colors::panel);
    painter.drawRect(panel);
}

} // namespace torvane::gui
