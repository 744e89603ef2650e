#include "dialogs/dialog_panel.h"

#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace torvane::gui {

namespace {

constexpr int shadow = 8;
constexpr int padding = 24;

} // namespace

DialogPanel::DialogPanel(bool dismissible, const char* objectName)
    : m_dismissible(dismissible)
    , m_title(new QLabel(this))
    , m_content(new QVBoxLayout)
    , m_actions(new QHBoxLayout) {
    // A widget of the window, not a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QString::fromLatin1(objectName));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumWidth(280 + 2 * shadow);
    setMaximumWidth(560 + 2 * shadow);
    setStyleSheet(QStringLiteral(
        "QPushButton { color: #2196F3; background: transparent; border: none;"
        " border-radius: 4px; padding: 8px 12px; font-weight: 500; min-width: 48px; }"
        "QPushButton:hover, QPushButton:focus { background: rgba(33, 150, 243, 20); }"
        "QPushButton:pressed { background: rgba(33, 150, 243, 40); }"
        "QPushButton:disabled { color: rgba(0, 0, 0, 97); }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(shadow + padding, shadow + padding - 4, shadow + padding - 16,
                               shadow + 8);
    column->setSpacing(16);

    m_title->setObjectName(QStringLiteral("dialogTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_title->hide();
    column->addWidget(m_title);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dialogContent"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setLayout(m_content);
    m_content->setContentsMargins(0, 0, 16, 0);
    m_content->setSpacing(8);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    m_actions->addStretch(1);
    m_actions->setSpacing(8);
    column->addLayout(m_actions);
}

void DialogPanel::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

QPushButton* DialogPanel::addAction(const char* objectName) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setCursor(Qt::PointingHandCursor);
    m_actions->addWidget(button);
    return button;
}

QLabel* DialogPanel::addText(const char* objectName) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 0x99));
    label->setPalette(palette);
    m_content->addWidget(label);
    return label;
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

void DialogPanel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog inside the window does not take the keyboard by itself: the screen beneath has it.
    (m_initialFocus ? m_initialFocus : this)->setFocus(Qt::OtherFocusReason);
}

void DialogPanel::keyPressEvent(QKeyEvent* event) {
    // Escape closes only what a click beside it would close.
    if (event->key() == Qt::Key_Escape && !m_dismissible) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace torvane::gui
