#pragma once

#include <QWidget>

class QAbstractButton;

namespace torvane::gui {

// The caption buttons of the frameless window: minimize, maximize or restore, close. They act on
// the window they are placed in.
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowButtons(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAbstractButton* m_maximize;
};

} // namespace torvane::gui
