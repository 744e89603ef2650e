#include "home/togglable_search_bar.h"

#include "widgets/icon_button.h"

#include <QApplication>
#include <QDialog>
#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QShortcut>

namespace torvane::gui {

namespace {

constexpr int boxHeight = 38;
constexpr int buttonSize = 40;

// Material's "fast out, slow in".
QEasingCurve fastOutSlowIn() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

TogglableSearchBar::TogglableSearchBar(QWidget* parent)
    : QWidget(parent)
    , m_box(new QFrame(this))
    , m_field(new QLineEdit(m_box))
    , m_closeButton(new IconButton(MaterialIcon::close, m_box))
    , m_searchButton(new IconButton(MaterialIcon::search, this))
    , m_fade(new QGraphicsOpacityEffect(m_box))
    , m_fadeAnimation(new QPropertyAnimation(m_fade, "opacity", this))
    , m_slideAnimation(new QPropertyAnimation(m_searchButton, "pos", this)) {
    setObjectName(QStringLiteral("searchBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumWidth(buttonSize);

    m_box->setObjectName(QStringLiteral("searchBox"));
    m_box->setStyleSheet(QStringLiteral(
        "#searchBox { border: 1px solid white; border-radius: 4px; }"
        "#searchBox QLineEdit { background: transparent; color: white; border: none;"
        " selection-background-color: rgba(255, 255, 255, 80); selection-color: white; }"));
    auto* row = new QHBoxLayout(m_box);
    // Room at the left for the search button, which stands there while the bar is open.
    row->setContentsMargins(buttonSize, 0, 0, 0);
    row->setSpacing(0);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setFrame(false);
    QFont font = m_field->font();
    font.setPixelSize(15);
    m_field->setFont(font);
    m_field->setEnabled(false);
    m_closeButton->setObjectName(QStringLiteral("searchCloseButton"));
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    row->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    m_fade->setOpacity(0.0);
    m_box->setGraphicsEffect(m_fade);
    m_box->hide();
    m_fadeAnimation->setDuration(animationMs);

    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setIconColors(Qt::white, QColor(255, 255, 255, 138));
    m_searchButton->raise();
    m_slideAnimation->setDuration(animationMs);
    m_slideAnimation->setEasingCurve(fastOutSlowIn());

    connect(m_searchButton, &QAbstractButton::clicked, this, &TogglableSearchBar::open);
    connect(m_closeButton, &QAbstractButton::clicked, this, &TogglableSearchBar::close);
    // Ctrl+F opens the bar, or goes back to its field, from anywhere in the window but a dialog.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<const QDialog*>(w)) {
                return;
            }
        }
        if (m_isOpen) {
            m_field->setFocus(Qt::ShortcutFocusReason);
            m_field->selectAll();
        } else {
            open();
        }
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_box);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TogglableSearchBar::close);
    auto* down = new QShortcut(QKeySequence(Qt::Key_Down), m_field);
    down->setContext(Qt::WidgetShortcut);
    connect(down, &QShortcut::activated, this, &TogglableSearchBar::resultsAsked);
    // Only what the user does to the text counts; close() empties it without a report of its own.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_onSearchChanged) {
            m_onSearchChanged(text);
        }
    });
    connect(m_slideAnimation, &QPropertyAnimation::finished, this, [this] {
        if (m_isOpen) {
            m_field->setFocus();
        }
    });
    connect(m_fadeAnimation, &QPropertyAnimation::finished, this, [this] {
        if (!m_isOpen) {
            m_box->hide();
        }
    });
}

void TogglableSearchBar::setOnSearchChanged(OnSearchChanged onSearchChanged) {
    m_onSearchChanged = std::move(onSearchChanged);
}

void TogglableSearchBar::open() {
    if (m_isOpen) {
        return;
    }
    m_isOpen = true;
    m_searchButton->setEnabled(false);
    m_field->setEnabled(true);
    m_box->show();
    m_fadeAnimation->stop();
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(1.0);
    m_fadeAnimation->start();
    m_slideAnimation->stop();
    m_slideAnimation->setStartValue(m_searchButton->pos());
    m_slideAnimation->setEndValue(searchButtonPlace());
    m_slideAnimation->start();
}

void TogglableSearchBar::close() {
    m_isOpen = false;
    m_field->setText(QString());
    m_field->setEnabled(false);
    m_searchButton->setEnabled(true);
    m_fadeAnimation->stop();
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(0.0);
    m_fadeAnimation->start();
    m_slideAnimation->stop();
    m_slideAnimation->setStartValue(m_searchButton->pos());
    m_slideAnimation->setEndValue(searchButtonPlace());
    m_slideAnimation->start();
    if (m_onSearchChanged) {
        m_onSearchChanged(QString());
    }
}

QPoint TogglableSearchBar::searchButtonPlace() const {
    const int y = (height() - buttonSize) / 2;
    return {m_isOpen ? 0 : width() - buttonSize, y};
}

void TogglableSearchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TogglableSearchBar::layoutChildren() {
    m_box->setGeometry(0, (height() - boxHeight) / 2, width(), boxHeight);
    m_searchButton->resize(buttonSize, buttonSize);
    if (m_slideAnimation->state() == QAbstractAnimation::Running) {
        m_slideAnimation->setEndValue(searchButtonPlace());
    } else {
        m_searchButton->move(searchButtonPlace());
    }
}

} // namespace torvane::gui
