#pragma once

#include "dialogs/dialog_panel.h"

#include <QStringList>

namespace torvane::gui {

class WrappedText;

// What a download batch downloaded (under a blue heading), what it could not (under an orange
// one) and what the user cancelled (under a grey one), one name a line. Only "Ok" closes it.
class DownloadEndDialog : public DialogPanel {
    Q_OBJECT
public:
    DownloadEndDialog(QStringList succeeded, QStringList failed, QStringList cancelled);

    void render(torvane::Language language) override;

private:
    WrappedText* m_successHeading = nullptr;
    WrappedText* m_failureHeading = nullptr;
    WrappedText* m_cancelledHeading = nullptr;
};

} // namespace torvane::gui
