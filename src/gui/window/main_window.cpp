#include "window/main_window.h"

#include "widgets/theme.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace torvane::gui {

namespace {

constexpr int borderWidth = 1;
// How far inside the window a press still grabs an edge.
constexpr int resizeMargin = 5;

Qt::CursorShape cursorFor(Qt::Edges edges) {
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge)) {
        return Qt::SizeFDiagCursor;
    }
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge)) {
        return Qt::SizeBDiagCursor;
    }
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        return Qt::SizeHorCursor;
    }
    return Qt::SizeVerCursor;
}

} // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("mainWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    layout->setSpacing(0);
}

void MainWindow::setContent(QWidget* content) {
    layout()->addWidget(content);
}

void MainWindow::showCentred() {
    // Never larger than the screen leaves free (a small screen, a large scale): every control
    // must stay on it.
    const QScreen* screen = this->screen();
    const QSize available = screen ? screen->availableGeometry().size() : minimumWindowSize;
    const QSize size = minimumWindowSize.boundedTo(available);
    setMinimumSize(size);
    resize(size);
    setWindowTitle(QStringLiteral("Torvane"));
    if (screen) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(colors::primary, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

bool MainWindow::event(QEvent* event) {
    // The native window exists once the widget is shown: watch every pointer move over it, not
    // only those of widgets that track the mouse.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        if (QWindow* window = windowHandle()) {
            window->removeEventFilter(this);
            window->installEventFilter(this);
        }
    }
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle() || isMaximized() || isFullScreen()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() == Qt::NoButton) {
            const Qt::Edges edges = edgesAt(move->position().toPoint());
            if (edges != m_hoveredEdges) {
                m_hoveredEdges = edges;
                if (edges) {
                    setCursor(cursorFor(edges));
                } else {
                    unsetCursor();
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && edges &&
            windowHandle()->startSystemResize(edges)) {
            return true;
        }
    } else if (event->type() == QEvent::Leave && m_hoveredEdges) {
        m_hoveredEdges = {};
        unsetCursor();
    }
    return QWidget::eventFilter(watched, event);
}

Qt::Edges MainWindow::edgesAt(const QPoint& position) const {
    Qt::Edges edges;
    if (position.x() < resizeMargin) {
        edges |= Qt::LeftEdge;
    } else if (position.x() >= width() - resizeMargin) {
        edges |= Qt::RightEdge;
    }
    if (position.y() < resizeMargin) {
        edges |= Qt::TopEdge;
    } else if (position.y() >= height() - resizeMargin) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

void maximizeOrRestore(QWidget* window) {
    if (window->isMaximized()) {
        window->showNormal();
    } else {
        window->showMaximized();
    }
}

} // namespace torvane::gui
