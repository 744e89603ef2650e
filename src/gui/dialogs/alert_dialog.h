#pragma once

#include "dialogs/dialog_panel.h"
#include "text/text.h"

namespace torvane::gui {

class WrappedText;

// A title, a message and "Ok". The simple and the software error dialogs cannot be dismissed;
// the refresh error dialog can.
class AlertDialog : public DialogPanel {
    Q_OBJECT
public:
    AlertDialog(Text title, Text message, bool dismissible);

    void render(torvane::Language language) override;

private:
    Text m_titleText;
    Text m_messageText;
    WrappedText* m_message;
};

} // namespace torvane::gui
