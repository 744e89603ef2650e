#pragma once

#include "dialogs/dialog_panel.h"
#include "text/localized_text.h"

class QLabel;
class QLineEdit;

namespace torvane::gui {

// A field for a new index link, checked as it is typed: the problem shows under the field at
// once, and "Ok" accepts only a valid link. Only its two buttons close it.
class IndexLinkDialog : public DialogPanel {
    Q_OBJECT
public:
    IndexLinkDialog();

    // The link as typed.
    QString enteredLink() const;

    void render(torvane::Language language) override;

private:
    void validate();

    Language m_language = Language::French;
    const LocalizedText* m_problem = nullptr;
    QLabel* m_label;
    QLineEdit* m_field;
    QLabel* m_message;
    QPushButton* m_cancel;
};

} // namespace torvane::gui
