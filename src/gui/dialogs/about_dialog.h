#pragma once

#include "dialogs/dialog_panel.h"

class QLabel;

namespace torvane::gui {

// The maker, the product and its version. Only "Ok" closes it.
class AboutDialog : public DialogPanel {
    Q_OBJECT
public:
    AboutDialog();

    void render(torvane::Language language) override;
};

// A product name as displayed: each word, split at single spaces, with its first character in
// upper case.
QString displayedName(const QString& productName);

} // namespace torvane::gui
