#pragma once

#include "text/language.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace torvane::gui {

class DialogContent;

// A dialog drawn inside the window, over a darkened barrier: a title, a scrollable content and a
// row of actions. A dismissible dialog closes on a click beside it (or Escape) with the result
// Rejected; any other is closed only by its own buttons. Its texts are rendered for a language,
// and rendered again when the language changes while it is open.
class DialogPanel : public QDialog {
    Q_OBJECT
public:
    DialogPanel(bool dismissible, const char* objectName);

    bool isDismissible() const { return m_dismissible; }

    // Writes every text of the dialog in `language`, then takes the width they need.
    void setLanguage(torvane::Language language);

    // Takes the width the texts need on one line each, within the widest a dialog may be in its
    // parent; past that they wrap.
    void fitWidth();

    // The widest a dialog may be at the window's default size.
    static constexpr int maximumCardWidth = 560;

protected:
    // Writes every text of the dialog in `language`.
    virtual void render(torvane::Language language) = 0;

    void setTitle(const QString& title);
    // The column inside the scrollable content.
    QVBoxLayout* content() const { return m_content; }
    QHBoxLayout* actions() const { return m_actions; }
    // A text button of the actions row.
    QPushButton* addAction(const char* objectName);
    // A label for the content, in the dialog's body text style.
    QLabel* addText(const char* objectName);
    // What has the keyboard focus when the dialog opens.
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_dismissible;
    QWidget* m_initialFocus = nullptr;
    QLabel* m_title;
    DialogContent* m_scroll;
    QVBoxLayout* m_content;
    QHBoxLayout* m_actions;
};

} // namespace torvane::gui
