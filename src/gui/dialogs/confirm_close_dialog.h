#pragma once

#include "dialogs/dialog_panel.h"

namespace torvane::gui {

class WrappedText;

// The last word before the new setup starts: installing closes Torvane. "Ok" accepts; "cancel"
// or a click beside it declines.
class ConfirmCloseDialog : public DialogPanel {
    Q_OBJECT
public:
    ConfirmCloseDialog();

    void render(torvane::Language language) override;

private:
    WrappedText* m_warning;
    QPushButton* m_cancel;
};

} // namespace torvane::gui
