#include "window/app_bar.h"

#include "widgets/theme.h"
#include "window/main_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace torvane::gui {

AppBar::AppBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colors::primary);
}

void AppBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return QWidget::mousePressEvent(event);
    }
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    m_systemMoveAsked = false;
}

void AppBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragOffset || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // The window manager moves the window when it can (and lets it snap to screen edges); asking
    // only once the pointer moves keeps double clicks for maximizing.
    if (!m_systemMoveAsked) {
        m_systemMoveAsked = true;
        QWindow* native = window()->windowHandle();
        if (native && native->startSystemMove()) {
            m_dragOffset.reset();
            return;
        }
    }
    if (!window()->isMaximized()) {
        window()->move(event->globalPosition().toPoint() - *m_dragOffset);
    }
}

void AppBar::mouseReleaseEvent(QMouseEvent*) {
    m_dragOffset.reset();
}

void AppBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragOffset.reset();
        maximizeOrRestore(window());
    }
}

} // namespace torvane::gui
