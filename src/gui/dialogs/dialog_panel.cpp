#include "dialogs/dialog_panel.h"

#include "widgets/theme.h"
#include "widgets/wrapped_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace torvane::gui {

namespace {

constexpr int shadow = 8;
constexpr int padding = 24;
// The column's right margin is narrower, so that the content's scrollbar sits near the edge;
// the title and the content make up the difference.
constexpr int scrollBarRoom = 16;
constexpr int minimumCardWidth = 280;
// The least a content that scrolls shows of itself.
constexpr int minimumScrolledHeight = 48;
// What the dialog's barrier leaves free around it.
constexpr int barrierMargins = 2 * 32;

// The width a label's text takes on one line per paragraph, laid out as the label lays it out.
int unwrappedWidth(const QLabel& label) {
    const QMargins margins = label.contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * label.margin() + label.indent();
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (rich) {
        document.setHtml(label.text());
    } else {
        document.setPlainText(label.text());
    }
    // One pixel more, for the rounding of a text's width to whole pixels.
    return static_cast<int>(std::ceil(document.idealWidth())) + 1 + frame;
}

// The width an item of the content takes when nothing in it wraps.
int unwrappedWidth(QLayoutItem* item) {
    if (QWidget* widget = item->widget()) {
        if (const auto* text = qobject_cast<const WrappedText*>(widget)) {
            return text->unwrappedWidth();
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && label->wordWrap()) {
            return unwrappedWidth(*label);
        }
        // A field may ask for more than its hint.
        return widget->sizeHint().expandedTo(widget->minimumSize()).width();
    }
    QLayout* layout = item->layout();
    if (!layout) {
        return item->sizeHint().width();
    }
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    const bool horizontal = box && (box->direction() == QBoxLayout::LeftToRight ||
                                    box->direction() == QBoxLayout::RightToLeft);
    int width = 0;
    for (int i = 0; i < layout->count(); ++i) {
        const int itemWidth = unwrappedWidth(layout->itemAt(i));
        width = horizontal ? width + itemWidth + (i > 0 ? layout->spacing() : 0)
                           : std::max(width, itemWidth);
    }
    const QMargins margins = layout->contentsMargins();
    return width + margins.left() + margins.right();
}

// The scroll a key asks for, if it is one of those that scroll a page.
std::optional<QAbstractSlider::SliderAction> scrollActionOf(const QKeyEvent& event) {
    if (event.modifiers() & ~Qt::KeypadModifier) {
        return std::nullopt;
    }
    switch (event.key()) {
    case Qt::Key_Up:
        return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Down:
        return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return std::nullopt;
    }
}

} // namespace

// The scrollable content: as high as its texts are once wrapped at the dialog's width, and
// scrolled past the height the window leaves it.
class DialogContent : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    void setContentWidth(int width) {
        m_width = width;
        updateGeometry();
    }

    QSize sizeHint() const override { return {m_width, contentHeight(m_width)}; }

    // A short text takes its own height; a long one may shrink to a few lines and scroll.
    QSize minimumSizeHint() const override {
        return {0, std::min(sizeHint().height(), minimumScrolledHeight)};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A text that shows or grows while the dialog is open asks for room at once, rather than
        // behind a scrollbar.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            showScrollBarIfNeeded();
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override {
        showScrollBarIfNeeded();
        QScrollArea::resizeEvent(event);
    }

private:
    int contentHeight(int width) const {
        const QWidget* inner = widget();
        return inner->hasHeightForWidth() ? inner->heightForWidth(width)
                                          : inner->sizeHint().height();
    }

    // A scrollbar once shown narrows the texts, which may then wrap into one line more and keep
    // it shown: only a content too high for the whole width shows one.
    void showScrollBarIfNeeded() {
        if (!widget()) {
            return;
        }
        const QSize room = maximumViewportSize();
        const bool fits = contentHeight(room.width()) <= room.height();
        setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }

    int m_width = 0;
};

DialogPanel::DialogPanel(bool dismissible, const char* objectName)
    : m_dismissible(dismissible)
    , m_title(new WrappedText(this))
    , m_content(new QVBoxLayout)
    , m_actions(new QHBoxLayout)
    , m_keyGuard(new QTimer(this)) {
    m_keyGuard->setSingleShot(true);
    m_keyGuard->setInterval(0);
    connect(m_keyGuard, &QTimer::timeout, this, [this] { qApp->removeEventFilter(this); });
    // A widget of the window, not a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QString::fromLatin1(objectName));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumWidth(minimumCardWidth + 2 * shadow);
    setMaximumWidth(maximumCardWidth + 2 * shadow);
    // The focused button is ringed in the window's blue, in place of the style's dotted rectangle.
    setStyleSheet(QStringLiteral(
        "QPushButton { color: #2196F3; background: transparent; border: 2px solid transparent;"
        " border-radius: 4px; padding: 6px 10px; font-weight: 500; min-width: 48px;"
        " outline: none; }"
        "QPushButton:focus { border-color: #2196F3; }"
        "QPushButton:hover { background: rgba(33, 150, 243, 20); }"
        "QPushButton:pressed { background: rgba(33, 150, 243, 40); }"
        "QPushButton:disabled { color: rgba(0, 0, 0, 97); }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(shadow + padding, shadow + padding - 4,
                               shadow + padding - scrollBarRoom, shadow + 8);
    column->setSpacing(16);

    m_title->setObjectName(QStringLiteral("dialogTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setTextMargins(QMargins(0, 0, scrollBarRoom, 0));
    m_title->hide();
    column->addWidget(m_title);

    m_scroll = new DialogContent(this);
    m_scroll->setObjectName(QStringLiteral("dialogContent"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollBar(m_scroll->verticalScrollBar());
    // The wheel scrolls the content; the keyboard goes from button to button, each ringed.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget(m_scroll);
    // Not the height of its texts wrapped at their narrowest, which would scroll texts that fit.
    inner->setMinimumSize(1, 1);
    inner->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    inner->setLayout(m_content);
    m_content->setContentsMargins(0, 0, scrollBarRoom, 0);
    m_content->setSpacing(8);
    m_scroll->setWidget(inner);
    column->addWidget(m_scroll, 1);

    m_actions->addStretch(1);
    m_actions->setSpacing(8);
    column->addLayout(m_actions);
}

void DialogPanel::setLanguage(Language language) {
    render(language);
    fitWidth();
}

void DialogPanel::fitWidth() {
    // Measured in the fonts the style gives once the dialog is shown.
    ensurePolished();
    const QMargins column = layout()->contentsMargins();
    const int sides = column.left() + column.right();
    const int texts = std::max({m_title->isHidden() ? 0 : m_title->unwrappedWidth(),
                                unwrappedWidth(static_cast<QLayoutItem*>(m_content)),
                                m_actions->sizeHint().width()});
    int widest = maximumCardWidth + 2 * shadow;
    if (parentWidget()) {
        widest = std::min(widest, parentWidget()->width() - barrierMargins);
    }
    const int width =
        std::clamp(texts + sides, std::min(minimumCardWidth + 2 * shadow, widest), widest);
    setFixedWidth(width);
    m_scroll->setContentWidth(width - sides);
    layout()->invalidate();
}

void DialogPanel::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

QPushButton* DialogPanel::addAction(const char* objectName) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    m_actions->addWidget(button);
    return button;
}

WrappedText* DialogPanel::addText(const char* objectName) {
    auto* text = new WrappedText(this);
    text->setObjectName(QString::fromLatin1(objectName));
    QFont font = text->font();
    font.setPixelSize(15);
    text->setFont(font);
    text->setColor(QColor(0, 0, 0, 0x99));
    m_content->addWidget(text);
    return text;
}

void DialogPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    for (int step = shadow; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 4 + 2 * (shadow - step)));
        painter.drawRoundedRect(card.adjusted(-step, -step + 2, step, step + 2), 4 + step,
                                4 + step);
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 4, 4);
}

void DialogPanel::setKeyGuard(std::chrono::milliseconds guard) {
    m_keyGuard->setInterval(guard);
}

bool DialogPanel::isKeyGuarded() const {
    return m_keyGuard->isActive();
}

bool DialogPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (m_keyGuard->isActive() &&
        (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
         type == QEvent::ShortcutOverride) &&
        watched->isWidgetType() &&
        (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
        return true;
    }
    // The content is no stop of the keyboard: the keys that scroll it work from the buttons,
    // which would take the arrows to move between themselves.
    if (type == QEvent::KeyPress && qobject_cast<QPushButton*>(watched) &&
        isAncestorOf(static_cast<QWidget*>(watched))) {
        if (const auto scroll = scrollActionOf(*static_cast<QKeyEvent*>(event))) {
            m_scroll->verticalScrollBar()->triggerAction(*scroll);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogPanel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_keyGuard->interval() > 0) {
        qApp->installEventFilter(this);
        m_keyGuard->start();
    }
    // A dialog inside the window does not take the keyboard by itself: the screen beneath has it.
    takeFocus();
}

void DialogPanel::takeFocus() {
    (m_initialFocus ? m_initialFocus : this)->setFocus(Qt::OtherFocusReason);
}

bool DialogPanel::focusNextPrevChild(bool next) {
    // Tab goes round the dialog's own controls, never out to the screen beneath.
    QList<QWidget*> stops;
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) != 0) {
            stops << widget;
        }
    }
    if (stops.isEmpty()) {
        return false;
    }
    const qsizetype current = stops.indexOf(focusWidget());
    qsizetype chosen = 0;
    if (current < 0) {
        chosen = next ? 0 : stops.size() - 1;
    } else {
        chosen = (current + (next ? 1 : stops.size() - 1)) % stops.size();
    }
    stops[chosen]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DialogPanel::keyPressEvent(QKeyEvent* event) {
    // Escape does what the dialog's own button does, never more: a dialog that a click beside
    // it leaves open still closes only through its button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_escapeButton && m_escapeButton->isEnabled() && m_escapeButton->isVisible()) {
            m_escapeButton->click();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace torvane::gui
