#pragma once

#include "dialogs/dialog_panel.h"
#include "state/not_downloaded.h"

#include <QStringList>

namespace torvane::gui {

class WrappedText;

// What a download batch downloaded (under a blue heading), what it could not, each with why
// (under an orange one) and what the user cancelled (under a grey one), one software a line.
// Only "Ok" closes it.
class DownloadEndDialog : public DialogPanel {
    Q_OBJECT
public:
    DownloadEndDialog(QStringList succeeded, torvane::NotDownloadedList failed,
                      QStringList cancelled);

    void render(torvane::Language language) override;

private:
    WrappedText* m_successHeading = nullptr;
    WrappedText* m_failureHeading = nullptr;
    WrappedText* m_cancelledHeading = nullptr;
    torvane::NotDownloadedList m_failed;
    WrappedText* m_failureNames = nullptr;
};

} // namespace torvane::gui
