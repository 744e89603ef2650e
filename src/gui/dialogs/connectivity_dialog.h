#pragma once

#include "dialogs/dialog_panel.h"
#include "text/text.h"

class QLabel;

namespace torvane::gui {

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
    QLabel* m_advice;
    QLabel* m_errorLine;
};

} // namespace torvane::gui
