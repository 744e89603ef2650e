#pragma once

#include "text/language.h"

#include <QDialog>

#include <chrono>

class QHBoxLayout;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace torvane::gui {

class DialogContent;
class WrappedText;

// A dialog drawn inside the window, over a darkened barrier: a title, a scrollable content and a
// row of actions. A dismissible dialog closes on a click beside it with the result Rejected; any
// other is closed only by its own buttons. Escape presses the dialog's cancel or single button.
// Its texts are rendered for a language, and rendered again when the language changes while it
// is open.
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

    // Gives the keyboard to what has it when the dialog opens.
    void takeFocus();

    // For `guard` once shown, the dialog takes no key: one that opens by itself is not closed by
    // a key the user meant for what was focused a moment before.
    void setKeyGuard(std::chrono::milliseconds guard);
    bool isKeyGuarded() const;

protected:
    // Writes every text of the dialog in `language`.
    virtual void render(torvane::Language language) = 0;

    void setTitle(const QString& title);
    // The column inside the scrollable content.
    QVBoxLayout* content() const { return m_content; }
    QHBoxLayout* actions() const { return m_actions; }
    // A text button of the actions row.
    QPushButton* addAction(const char* objectName);
    // A text for the content, in the dialog's body text style.
    WrappedText* addText(const char* objectName);
    // What has the keyboard focus when the dialog opens.
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }
    // The button that Escape presses, as a click would.
    void setEscapeButton(QPushButton* button) { m_escapeButton = button; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_dismissible;
    QWidget* m_initialFocus = nullptr;
    QPushButton* m_escapeButton = nullptr;
    WrappedText* m_title;
    DialogContent* m_scroll;
    QVBoxLayout* m_content;
    QHBoxLayout* m_actions;
    QTimer* m_keyGuard;
};

} // namespace torvane::gui
