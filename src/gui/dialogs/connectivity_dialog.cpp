#include "dialogs/connectivity_dialog.h"

#include "text/localized_texts.h"
#include "widgets/material_icons.h"
#include "widgets/wrapped_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvane::gui {

ConnectivityDialog::ConnectivityDialog(Text title, Text advice, Text errorMessage)
    : DialogPanel(true, "connectivityDialog")
    , m_titleText(std::move(title))
    , m_adviceText(std::move(advice))
    , m_errorMessage(std::move(errorMessage)) {
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("wifiOffIcon"));
    icon->setPixmap(iconPixmap(MaterialIcon::wifiOff, QColor(0, 0, 0, 0x8A), 48));
    content()->addWidget(icon, 0, Qt::AlignHCenter);
    content()->addSpacing(8);
    m_advice = addText("advice");
    content()->addSpacing(8);
    m_errorLine = addText("errorLine");
    QFont small = m_errorLine->font();
    small.setPixelSize(12);
    m_errorLine->setFont(small);

    // A single option, where the other single-option dialogs have it.
    QPushButton* ok = addAction("okButton");
    ok->setText(QStringLiteral("Ok"));
    ok->setDefault(true);
    setInitialFocus(ok);
    setEscapeButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ConnectivityDialog::render(Language language) {
    setTitle(m_titleText(language));
    m_advice->setText(m_adviceText(language));
    m_errorLine->setText(texts::error.get(language) + texts::colon.get(language) +
                         m_errorMessage(language));
}

} // namespace torvane::gui
