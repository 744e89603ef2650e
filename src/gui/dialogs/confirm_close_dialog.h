#pragma once

#include "dialogs/dialog_panel.h"

class QLabel;

namespace torvane::gui {

// The last word before the new setup starts: installing closes Torvane. "Ok" accepts; "cancel"
// or a click beside it declines.
class ConfirmCloseDialog : public DialogPanel {
    Q_OBJECT
public:
    ConfirmCloseDialog();

    void render(torvane::Language language) override;

private:
    QLabel* m_warning;
    QPushButton* m_cancel;
};

} // namespace torvane::gui
