#pragma once

#include <QStyledItemDelegate>

namespace torvane::gui {

class SoftwareListModel;

// Draws a row of the software list (state icon with its progress ring, name, index path, switch)
// and turns a click on the switch into the row's switch action.
class SoftwareRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 64;

    explicit SoftwareRowDelegate(SoftwareListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The 40 by 40 box of the state icon and the progress ring in a row.
    static QRectF leadingBox(const QRectF& row);

    // Rows a refresh is replacing are drawn faded.
    void setGreyed(bool greyed) { m_greyed = greyed; }

private:
    SoftwareListModel& m_model;
    bool m_greyed = false;
};

} // namespace torvane::gui
