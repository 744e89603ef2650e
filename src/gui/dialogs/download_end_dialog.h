#pragma once

#include "dialogs/dialog_panel.h"

#include <QStringList>

class QLabel;

namespace torvane::gui {

// What a download batch downloaded (under a blue heading) and what it did not (under an orange
// one), one name a line. Only "Ok" closes it.
class DownloadEndDialog : public DialogPanel {
    Q_OBJECT
public:
    DownloadEndDialog(QStringList succeeded, QStringList failed);

    void render(torvane::Language language) override;

private:
    QLabel* m_successHeading = nullptr;
    QLabel* m_failureHeading = nullptr;
};

} // namespace torvane::gui
