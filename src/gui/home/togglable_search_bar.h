#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QGraphicsOpacityEffect;
class QLineEdit;
class QPropertyAnimation;

namespace torvane::gui {

class IconButton;

// The search of the caption bar. Closed, only a search button shows at its right end; opened,
// the button slides to the left end and a framed text field fades in. Every change the user
// makes to the text is reported; closing empties the field and reports the empty text once.
class TogglableSearchBar : public QWidget {
    Q_OBJECT
public:
    // Receives the whole text of the field.
    using OnSearchChanged = std::function<void(const QString& text)>;

    static constexpr int animationMs = 200;

    explicit TogglableSearchBar(QWidget* parent = nullptr);

    void setOnSearchChanged(OnSearchChanged onSearchChanged);

    bool isOpen() const { return m_isOpen; }

Q_SIGNALS:
    // Down was pressed in the field: the keyboard goes on to the results.
    void resultsAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();
    void close();
    void layoutChildren();
    QPoint searchButtonPlace() const;

    OnSearchChanged m_onSearchChanged;
    bool m_isOpen = false;
    QFrame* m_box;
    QLineEdit* m_field;
    IconButton* m_closeButton;
    IconButton* m_searchButton;
    QGraphicsOpacityEffect* m_fade;
    QPropertyAnimation* m_fadeAnimation;
    QPropertyAnimation* m_slideAnimation;
};

} // namespace torvane::gui
