#include "window/window_buttons.h"

#include "window/main_window.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace torvane::gui {

namespace {

enum class Caption { minimize, maximize, restore, close };

// A caption button draws its own thin white glyph and its hover background.
class CaptionButton : public QAbstractButton {
public:
    CaptionButton(Caption caption, QColor hover, QWidget* parent)
        : QAbstractButton(parent)
        , m_caption(caption)
        , m_hover(hover) {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    void setCaption(Caption caption) {
        m_caption = caption;
        update();
    }

    QSize sizeHint() const override { return {46, 32}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isDown()) {
            painter.fillRect(rect(), m_hover.darker(120));
        } else if (underMouse()) {
            painter.fillRect(rect(), m_hover);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(Qt::NoBrush);
        const QPointF c = QRectF(rect()).center();
        switch (m_caption) {
        case Caption::minimize:
            painter.drawLine(c + QPointF(-5, 0.5), c + QPointF(5, 0.5));
            break;
        case Caption::maximize:
            painter.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
            break;
        case Caption::restore:
            painter.drawRect(QRectF(c.x() - 5, c.y() - 3, 8, 8));
            painter.drawPolyline(QPolygonF{{c.x() - 3, c.y() - 3},
                                           {c.x() - 3, c.y() - 5},
                                           {c.x() + 5, c.y() - 5},
                                           {c.x() + 5, c.y() + 3},
                                           {c.x() + 3, c.y() + 3}});
            break;
        case Caption::close:
            painter.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
            painter.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
            break;
        }
    }

private:
    Caption m_caption;
    QColor m_hover;
};

const QColor shade{0, 0, 0, 66}; // black at 26 %
const QColor red{0xF4, 0x43, 0x36};

} // namespace

WindowButtons::WindowButtons(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("windowButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* minimize = new CaptionButton(Caption::minimize, shade, this);
    minimize->setObjectName(QStringLiteral("minimizeButton"));
    connect(minimize, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });

    auto* maximize = new CaptionButton(Caption::maximize, shade, this);
    maximize->setObjectName(QStringLiteral("maximizeButton"));
    connect(maximize, &QAbstractButton::clicked, this, [this] { maximizeOrRestore(window()); });
    m_maximize = maximize;

    auto* close = new CaptionButton(Caption::close, red, this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { window()->close(); });

    row->addWidget(minimize);
    row->addWidget(maximize);
    row->addWidget(close);
}

void WindowButtons::showEvent(QShowEvent* event) {
    // The maximize button shows "restore" while the window is maximized.
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    QWidget::showEvent(event);
}

bool WindowButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        static_cast<CaptionButton*>(m_maximize)
            ->setCaption(window()->isMaximized() ? Caption::restore : Caption::maximize);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace torvane::gui
