#include "home/software_list.h"

#include "home/software_row_delegate.h"
#include "widgets/switch_painter.h"
#include "widgets/theme.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace torvane::gui {

bool SoftwareList::wasEmpty = false;

namespace {

constexpr int noteWidth = 440;
constexpr int noteMargin = 16;

} // namespace

SoftwareList::SoftwareList(QWidget* parent)
    : QListView(parent)
    , m_delegate(new SoftwareRowDelegate(m_model, this))
    , m_note(new QWidget(viewport()))
    , m_noteText(new QLabel(m_note))
    , m_noteAction(new QPushButton(m_note)) {
    setObjectName(QStringLiteral("softwareList"));
    setModel(&m_model);
    setItemDelegate(m_delegate);
    // Every row has the same height, so the view lays out 10,000 rows without measuring them.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    styleScrollBar(verticalScrollBar());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Not dataChanged(), on which a list view lays out every row again: the row is redrawn, alone.
    connect(&m_model, &SoftwareListModel::rowProgressChanged, this,
            [this](int row) { viewport()->update(visualRect(m_model.index(row))); });
    // The rows change wholesale: the first becomes current, so that the focused list shows where
    // the keyboard is and Space has a row to act on.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!currentIndex().isValid() && m_model.rowCount() > 0) {
            setCurrentIndex(m_model.index(0));
        }
    });

    m_note->setObjectName(QStringLiteral("listNote"));
    m_note->setAutoFillBackground(true);
    auto* noteColumn = new QVBoxLayout(m_note);
    noteColumn->setContentsMargins(noteMargin, noteMargin, noteMargin, noteMargin);
    noteColumn->setSpacing(12);
    m_noteText->setObjectName(QStringLiteral("listNoteText"));
    m_noteText->setWordWrap(true);
    m_noteText->setAlignment(Qt::AlignCenter);
    m_noteText->setTextFormat(Qt::PlainText);
    m_noteText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont noteFont = m_noteText->font();
    noteFont.setPixelSize(15);
    m_noteText->setFont(noteFont);
    noteColumn->addWidget(m_noteText);
    m_noteAction->setObjectName(QStringLiteral("listNoteAction"));
    noteColumn->addWidget(m_noteAction, 0, Qt::AlignHCenter);
    connect(m_noteAction, &QPushButton::clicked, this, &SoftwareList::noteActionClicked);
    m_note->hide();
}

void SoftwareList::setNote(const QString& text, const QString& action) {
    m_noteText->setText(text);
    m_noteAction->setText(action);
    m_noteAction->setVisible(!action.isEmpty());
    m_note->setVisible(!text.isEmpty());
    placeNote();
}

QString SoftwareList::note() const {
    return m_note->isVisible() ? m_noteText->text() : QString();
}

void SoftwareList::setGreyed(bool greyed) {
    m_delegate->setGreyed(greyed);
    viewport()->update();
}

// In the middle of what the list shows, as wide as it leaves room for.
void SoftwareList::placeNote() {
    if (!m_note->isVisible()) {
        return;
    }
    const QRect room = viewport()->rect();
    const int width = std::min(noteWidth, room.width());
    const int height = std::min(m_note->layout()->heightForWidth(width), room.height());
    m_note->setGeometry(room.left() + (room.width() - width) / 2,
                        room.top() + (room.height() - height) / 2, width, height);
}

void SoftwareList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    placeNote();
}

void SoftwareList::setCallbacks(SoftwareListModel::SelectionCallback onManuallySelectedChanged,
                                SoftwareListModel::SelectionCallback onManuallyUnselectedChanged) {
    m_model.setCallbacks(std::move(onManuallySelectedChanged),
                         std::move(onManuallyUnselectedChanged));
}

void SoftwareList::build(const torvane::SoftwareList& softwares, const QStringList& activatedPacks,
                         const QString& searchText, Language language) {
    m_model.build(softwares, activatedPacks, searchText, language);
    // A catalogue that has just arrived moves the list by one pixel, which shows its scrollbar's
    // new extent at once.
    if (!softwares.empty() && wasEmpty) {
        auto* scroll = new QPropertyAnimation(verticalScrollBar(), "value", this);
        scroll->setStartValue(verticalScrollBar()->value());
        scroll->setEndValue(verticalScrollBar()->value() + 1);
        scroll->setDuration(100);
        scroll->setEasingCurve(QEasingCurve::InOutQuad);
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    }
    wasEmpty = softwares.empty();
}

void SoftwareList::keyPressEvent(QKeyEvent* event) {
    followControl(event);
    // Space or Enter presses the focused row's switch, with Control held or not, as a click would.
    if (isSwitchKey(*event) && currentIndex().isValid()) {
        if (!event->isAutoRepeat()) {
            m_model.pressSwitch(currentIndex().row());
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void SoftwareList::keyReleaseEvent(QKeyEvent* event) {
    followControl(event);
    QListView::keyReleaseEvent(event);
}

void SoftwareList::followControl(const QKeyEvent* event) {
    // A Control key's own event reports the state after it: held on its press, free on release.
    bool held = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->key() == Qt::Key_Control) {
        held = event->type() == QEvent::KeyPress;
    }
    m_model.setControlPressed(held);
}

void SoftwareList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (!m_focusTaken) {
        m_focusTaken = true;
        setFocus();
    }
}

} // namespace torvane::gui
