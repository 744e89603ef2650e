#include "dialogs/confirm_close_dialog.h"

#include "text/localized_texts.h"
#include "widgets/material_icons.h"
#include "widgets/theme.h"
#include "widgets/wrapped_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvane::gui {

namespace {

constexpr int contentWidth = 360;

} // namespace

ConfirmCloseDialog::ConfirmCloseDialog(const LocalizedText& warning)
    : DialogPanel(true, "confirmCloseDialog")
    , m_warningText(warning) {
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("warningIcon"));
    icon->setPixmap(iconPixmap(MaterialIcon::warning, colors::attention, 48));
    content()->addWidget(icon, 0, Qt::AlignHCenter);
    content()->addSpacing(8);
    m_warning = addText("warning");
    m_warning->setFixedWidth(contentWidth);
    m_warning->setAlignment(Qt::AlignHCenter);
    content()->addStretch(1);

    delete actions()->takeAt(0);
    m_cancel = addAction("cancelButton");
    QPushButton* ok = addAction("okButton");
    ok->setText(QStringLiteral("Ok"));
    actions()->setStretch(0, 1);
    actions()->setStretch(1, 1);
    // Closing the application takes a deliberate "Ok".
    setInitialFocus(m_cancel);
    setEscapeButton(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ConfirmCloseDialog::render(Language language) {
    m_warning->setText(m_warningText.get(language));
    m_cancel->setText(texts::cancel.get(language));
}

} // namespace torvane::gui
