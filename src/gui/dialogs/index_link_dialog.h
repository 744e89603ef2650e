#pragma once

#include "dialogs/dialog_panel.h"
#include "text/localized_text.h"

class QLabel;
class QLineEdit;

namespace torvane::gui {

// A field for a new index link, opened on the link in use, selected, and checked as it is typed:
// a problem shows under the field once the user has typed or pressed "Ok", which accepts only a
// valid link. Only its two buttons close it.
class IndexLinkDialog : public DialogPanel {
    Q_OBJECT
public:
    explicit IndexLinkDialog(const QString& current);

    // The link as typed.
    QString enteredLink() const;

    void render(torvane::Language language) override;

private:
    void validate();

    Language m_language = Language::French;
    const LocalizedText* m_problem = nullptr;
    // Whether the user has typed or pressed "Ok": the link in use is not questioned before.
    bool m_problemShown = false;
    QLabel* m_label;
    QLineEdit* m_field;
    QLabel* m_message;
    QPushButton* m_cancel;
};

} // namespace torvane::gui
