#pragma once

#include "dialogs/dialog_panel.h"
#include "text/text.h"

namespace torvane::gui {

class WrappedText;

// The computer seems offline: a crossed-out Wi-Fi icon, the advice to check the connection and
// the error line. A click beside it closes it.
class ConnectivityDialog : public DialogPanel {
    Q_OBJECT
public:
    ConnectivityDialog(Text title, QString errorMessage);

    void render(torvane::Language language) override;

private:
    Text m_titleText;
    QString m_errorMessage;
    WrappedText* m_advice;
    WrappedText* m_errorLine;
};

} // namespace torvane::gui
