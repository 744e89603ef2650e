#include "dialogs/dialog_barrier.h"

#include "dialogs/dialog_panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace torvane::gui {

DialogBarrier::DialogBarrier(QWidget& host, DialogPanel* panel)
    : QWidget(&host)
    , m_host(host)
    , m_panel(panel) {
    setObjectName(QStringLiteral("dialogBarrier"));
    setGeometry(host.rect());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 24, 32, 24);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    panel->setParent(this);
    grid->addWidget(panel, 1, 1);
    host.installEventFilter(this);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocus(now); });
}

void DialogBarrier::paintEvent(QPaintEvent*) {
    // Dialogs stacked over one cause darken the window once: the lowest barrier alone is dark.
    if (!isLowest()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void DialogBarrier::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_panel && m_panel->isDismissible() && !m_panel->geometry().contains(event->pos())) {
        m_panel->reject();
    }
}

bool DialogBarrier::eventFilter(QObject* watched, QEvent* event) {
    // A key that a control inside the dialog leaves goes on up to the window, which is not beneath.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && !static_cast<QWidget*>(watched)->isAncestorOf(this) &&
        isBeneath(static_cast<QWidget*>(watched))) {
        // Whatever held the keyboard beneath the dialog, its keys go nowhere; the dialog gets it.
        m_panel->takeFocus();
        return true;
    }
    if (watched == &m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host.rect());
        if (m_panel) {
            m_panel->fitWidth();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DialogBarrier::isLowest() const {
    for (const QObject* sibling : m_host.children()) {
        if (const auto* barrier = qobject_cast<const DialogBarrier*>(sibling);
            barrier && barrier->isVisible()) {
            return barrier == this;
        }
    }
    return false;
}

bool DialogBarrier::isTopmost() const {
    const QObjectList& siblings = m_host.children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        if (auto* barrier = qobject_cast<DialogBarrier*>(*it); barrier && barrier->isVisible()) {
            return barrier == this;
        }
    }
    return false;
}

bool DialogBarrier::isBeneath(const QWidget* widget) const {
    return m_panel && m_panel->isVisible() && widget->window() == m_host.window() &&
           !isAncestorOf(widget) && isTopmost();
}

void DialogBarrier::keepFocus(QWidget* now) {
    // The keyboard stays with the dialog on top: nothing beneath takes it.
    if (now && isBeneath(now)) {
        m_panel->takeFocus();
    }
}

} // namespace torvane::gui
