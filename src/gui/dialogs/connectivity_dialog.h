#pragma once

#include "dialogs/dialog_panel.h"
#include "text/text.h"

namespace torvane::gui {

class WrappedText;

// A server could not be reached, or the computer seems offline: a crossed-out Wi-Fi icon, what it
// means and what to check, and the error line. A click beside it closes it.
class ConnectivityDialog : public DialogPanel {
    Q_OBJECT
public:
    ConnectivityDialog(Text title, Text advice, Text errorMessage);

    void render(torvane::Language language) override;

private:
    Text m_titleText;
    Text m_adviceText;
    Text m_errorMessage;
    WrappedText* m_advice;
    WrappedText* m_errorLine;
};

} // namespace torvane::gui
