#pragma once

#include <QWidget>

#include <optional>

namespace torvane::gui {

// The blue bar at the top of the home screen, which is also the window's caption: a press on
// its free space drags the window, a double click maximizes or restores it. Presses on the
// controls it holds go to those controls.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 56;

    explicit AppBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Where the window's corner was under the pointer, while this bar moves the window itself
    // (when the window manager cannot).
    std::optional<QPoint> m_dragOffset;
    bool m_systemMoveAsked = false;
};

} // namespace torvane::gui
