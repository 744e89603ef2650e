#include "dialogs/alert_dialog.h"

#include "widgets/wrapped_text.h"

#include <QPushButton>

namespace torvane::gui {

AlertDialog::AlertDialog(Text title, Text message, bool dismissible)
    : DialogPanel(dismissible, "alertDialog")
    , m_titleText(std::move(title))
    , m_messageText(std::move(message))
    , m_message(addText("message")) {
    QPushButton* ok = addAction("okButton");
    ok->setText(QStringLiteral("Ok"));
    ok->setDefault(true);
    setInitialFocus(ok);
    setEscapeButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AlertDialog::render(Language language) {
    setTitle(m_titleText(language));
    m_message->setText(m_messageText(language));
}

} // namespace torvane::gui
