#include "widgets/wrapped_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace torvane::gui {

WrappedText::WrappedText(QWidget* parent)
    : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A click lets Control+C copy a selection, as a selectable label does; Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(document(), &QTextDocument::contentsChanged, this, &WrappedText::contentChanged);
}

void WrappedText::setText(const QString& text) {
    if (text != toPlainText()) {
        setPlainText(text);
    }
}

void WrappedText::setLines(const QStringList& lines, int indent, int hanging) {
    clear();
    QTextBlockFormat format;
    format.setLeftMargin(indent + hanging);
    format.setTextIndent(-hanging);
    QTextCursor cursor(document());
    cursor.setBlockFormat(format);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock(format);
        }
        cursor.insertText(lines[i]);
    }
}

void WrappedText::setColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

void WrappedText::setAlignment(Qt::Alignment alignment) {
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
    contentChanged();
}

QMargins WrappedText::margins() const {
    // The frame's width is kept in the contents margins.
    return contentsMargins() + viewportMargins();
}

void WrappedText::setTextMargins(const QMargins& margins) {
    setViewportMargins(margins);
    contentChanged();
}

int WrappedText::unwrappedWidth() const {
    const std::unique_ptr<QTextDocument> measured(document()->clone());
    QTextOption option = measured->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    measured->setDefaultTextOption(option);
    // Not the width of the widget as it is, which the copy keeps.
    measured->setTextWidth(-1);
    // One pixel more, for the rounding of a text's width to whole pixels.
    return static_cast<int>(std::ceil(measured->idealWidth())) + 1 + margins().left() +
           margins().right();
}

int WrappedText::heightForWidth(int width) const {
    const QMargins around = margins();
    const int textWidth = std::max(1, width - around.left() - around.right());
    if (!m_measured || m_measured->first != textWidth) {
        // Measured on a copy: the shown document keeps the width of the widget as it is.
        const std::unique_ptr<QTextDocument> measured(document()->clone());
        measured->setTextWidth(textWidth);
        m_measured = {textWidth, static_cast<int>(std::ceil(measured->size().height()))};
    }
    return m_measured->second + around.top() + around.bottom();
}

QSize WrappedText::sizeHint() const {
    const int width = unwrappedWidth();
    return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const {
    const QMargins around = margins();
    return {around.left() + around.right() + fontMetrics().horizontalAdvance(QLatin1Char('W')),
            around.top() + around.bottom() + fontMetrics().lineSpacing()};
}

void WrappedText::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        contentChanged();
    }
}

void WrappedText::contentChanged() {
    m_measured.reset();
    updateGeometry();
}

} // namespace torvane::gui
