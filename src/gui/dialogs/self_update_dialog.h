#pragma once

#include "dialogs/dialog_panel.h"

class QLabel;

namespace torvane {
class SelfUpdateModel;
}

namespace torvane::gui {

class LinearProgress;
class WrappedText;

// The download of the new setup: its progress, a status line in orange when something went
// wrong, "cancel" and "Ok" (enabled once the setup is downloaded and checked). A failed update
// says so in its title and its bar, and keeps only the button that closes it. A click beside it
// closes it and leaves the download running.
class SelfUpdateDialog : public DialogPanel {
    Q_OBJECT
public:
    // How the dialog was closed, besides Rejected (a click beside it).
    enum Result { Cancelled = 2, Confirmed, Declined };

    explicit SelfUpdateDialog(SelfUpdateModel& model);

    void render(torvane::Language language) override;

Q_SIGNALS:
    // "Ok" was pressed: the confirmation decides how the dialog closes.
    void installRequested();

private:
    void showProgress();
    void showStatus();
    void showOutcome();

    SelfUpdateModel& m_model;
    LinearProgress* m_bar;
    QLabel* m_percentage;
    WrappedText* m_status;
    QPushButton* m_cancel;
    QPushButton* m_ok;
    torvane::Language m_language = torvane::Language::French;
};

// The whole percentage of a fraction, rounded down: 0.376 gives "37%".
QString percentage(double fraction);

} // namespace torvane::gui
