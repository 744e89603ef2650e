#pragma once

#include <QWidget>

#include <functional>

namespace torvane::gui {

// The application's one window: no system caption (the home screen draws its own), a blue border,
// and edges that resize it through the window manager.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // At the most: the window's minimum is what the screen leaves free where it is less.
    static constexpr QSize minimumWindowSize{900, 600};

    MainWindow();

    // Puts the home screen inside the border.
    void setContent(QWidget* content);

    // The window-ready steps: minimum size, size, title, centred on its screen, shown.
    void showCentred();

    // Asked before the window closes: false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    Qt::Edges edgesAt(const QPoint& position) const;

    Qt::Edges m_hoveredEdges;
    std::function<bool()> m_closeGuard;
};

// Maximizes the window, or restores it when it is maximized.
void maximizeOrRestore(QWidget* window);

} // namespace torvane::gui
