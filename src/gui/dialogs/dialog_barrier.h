#pragma once

#include <QPointer>
#include <QWidget>

namespace torvane::gui {

class DialogPanel;

// The darkened layer over the whole window behind a dialog: nothing beneath it can be used or
// take the keyboard focus while it is shown. A click on it closes a dismissible dialog.
class DialogBarrier : public QWidget {
    Q_OBJECT
public:
    DialogBarrier(QWidget& host, DialogPanel* panel);

    DialogPanel* panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepFocus(QWidget* now);
    // Whether `widget` is in the window but outside this dialog, which is the topmost.
    bool isBeneath(const QWidget* widget) const;
    bool isTopmost() const;
    bool isLowest() const;

    QWidget& m_host;
    QPointer<DialogPanel> m_panel;
};

} // namespace torvane::gui
