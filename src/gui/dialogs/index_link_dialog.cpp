#include "dialogs/index_link_dialog.h"

#include "state/index_link_validation.h"
#include "text/localized_texts.h"
#include "widgets/material_icons.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace torvane::gui {

namespace {

constexpr int minimumFieldWidth = 380;
// Room beside the hint in the empty field, for the rounding of its width and the cursor.
constexpr int hintRoom = 8;

} // namespace

IndexLinkDialog::IndexLinkDialog(const QString& current)
    : DialogPanel(false, "indexLinkDialog")
    , m_label(new QLabel(this))
    , m_field(new QLineEdit(this))
    , m_message(new QLabel(this)) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(MaterialIcon::person, colors::defaultIcon, 24));
    row->addWidget(icon, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* form = new QVBoxLayout;
    form->setSpacing(2);
    m_label->setObjectName(QStringLiteral("indexWebsiteLabel"));
    QFont small = m_label->font();
    small.setPixelSize(12);
    m_label->setFont(small);
    m_field->setObjectName(QStringLiteral("indexLinkField"));
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(15);
    m_field->setFont(fieldFont);
    m_message->setObjectName(QStringLiteral("validationMessage"));
    m_message->setFont(small);
    m_message->setWordWrap(true);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, colors::errorText);
    m_message->setPalette(messagePalette);
    form->addWidget(m_label);
    form->addWidget(m_field);
    form->addWidget(m_message);
    row->addLayout(form, 1);
    content()->addLayout(row);
    content()->addStretch(1);

    m_cancel = addAction("cancelButton");
    QPushButton* ok = addAction("okButton");
    ok->setText(QStringLiteral("Ok"));
    ok->setDefault(true);
    setInitialFocus(m_field);
    setEscapeButton(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_problemShown = true;
        validate();
        if (!m_problem) {
            accept();
        }
    });
    m_field->setText(current);
    m_field->selectAll();
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_problemShown = true; });
    connect(m_field, &QLineEdit::textChanged, this, &IndexLinkDialog::validate);
    validate();
}

QString IndexLinkDialog::enteredLink() const {
    return m_field->text();
}

void IndexLinkDialog::render(Language language) {
    m_language = language;
    setTitle(texts::indexLinkSelection.get(language));
    m_label->setText(texts::indexWebsite.get(language));
    const QString hint = texts::indexWebsiteDetailed.get(language);
    m_field->setPlaceholderText(hint);
    // The dialog is as wide as its field asks: the hint shows whole.
    m_field->setMinimumWidth(
        std::max(minimumFieldWidth, m_field->fontMetrics().horizontalAdvance(hint) + hintRoom));
    m_cancel->setText(texts::cancel.get(language));
    validate();
}

void IndexLinkDialog::validate() {
    m_problem = indexLinkProblem(m_field->text());
    const bool shown = m_problem && m_problemShown;
    m_message->setText(shown ? m_problem->get(m_language) : QString());
    m_message->setVisible(shown);
    const QString color = shown ? colors::errorText.name() : colors::primary.name();
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-bottom: 2px solid %1; padding: 4px 0;"
                       " background: transparent; }")
            .arg(color));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, shown ? colors::errorText : colors::primary);
    m_label->setPalette(palette);
}

} // namespace torvane::gui
