#include "widgets/theme.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QToolTip>

namespace torvane::gui {

namespace {

class TorvaneStyle : public QProxyStyle {
public:
    TorvaneStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) {
            return 2;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void applyTheme() {
    QApplication::setStyle(new TorvaneStyle);
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, colors::primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, colors::primary);
    palette.setColor(QPalette::ToolTipBase, QColor(0x61, 0x61, 0x61));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}

void styleScrollBar(QScrollBar* scrollBar) {
    scrollBar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 70); border-radius: 3px;"
        " min-height: 32px; margin: 2px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0, 0, 0, 110); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

} // namespace torvane::gui
