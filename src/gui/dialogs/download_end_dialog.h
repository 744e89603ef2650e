#pragma once

#include "dialogs/dialog_panel.h"

#include <QStringList>

namespace torvane::gui {

class WrappedText;

// What a download batch downloaded (under a blue heading) and what it did not (under an orange
// one), one name a line. Only "Ok" closes it.
class DownloadEndDialog : public DialogPanel {
    Q_OBJECT
public:
    DownloadEndDialog(QStringList succeeded, QStringList failed);

    void render(torvane::Language language) override;

private:
    WrappedText* m_successHeading = nullptr;
    WrappedText* m_failureHeading = nullptr;
};

} // namespace torvane::gui
