#pragma once

#include "dialogs/dialog_panel.h"
#include "text/localized_text.h"

namespace torvane::gui {

class WrappedText;

// The last word before Torvane closes: to install its new version (warningClose), or with
// downloads under way. "Ok" accepts; "cancel" or a click beside it declines.
class ConfirmCloseDialog : public DialogPanel {
    Q_OBJECT
public:
    explicit ConfirmCloseDialog(const torvane::LocalizedText& warning);

    void render(torvane::Language language) override;

private:
    const torvane::LocalizedText& m_warningText;
    WrappedText* m_warning;
    QPushButton* m_cancel;
};

} // namespace torvane::gui
