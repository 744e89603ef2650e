#pragma once

#include <QTextEdit>

#include <optional>

namespace torvane::gui {

// A read-only text that wraps at word boundaries, and inside a word only when the word is wider
// than the line, so that nothing of it is ever cut. It is as high as its wrapped lines, can be
// selected and copied with the mouse, and is not a stop of the Tab key.
class WrappedText : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    explicit WrappedText(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text; a line break starts a new paragraph.
    void setText(const QString& text);
    // One paragraph per line, each indented by `indent`; the lines a long one wraps into are
    // indented `hanging` further, so that each paragraph reads as one.
    void setLines(const QStringList& lines, int indent, int hanging);
    // The colour of the text, kept in the palette's WindowText as a label's is.
    void setColor(const QColor& color);
    // The alignment of every paragraph.
    void setAlignment(Qt::Alignment alignment);
    // Room kept free around the text.
    void setTextMargins(const QMargins& margins);

    // The width the text takes with no paragraph wrapped.
    int unwrappedWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void contentChanged();
    QMargins margins() const;

    // The height at the width last asked for, until the text or its font changes.
    mutable std::optional<std::pair<int, int>> m_measured;
};

} // namespace torvane::gui
