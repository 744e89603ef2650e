#pragma once

#include "catalogue/observable_number.h"

#include <QObject>
#include <QString>

namespace torvane {

// What the self-update dialog shows; the dialog redraws the parts whose value changed.
class SelfUpdateModel : public QObject {
    Q_OBJECT
public:
    // The download's progress as last shown, 0 to 1.
    ObservableNumber progressValue{0.0};

    // The download's outcome is known.
    bool downloadFinished() const { return m_downloadFinished; }
    // The outcome is a failure ("Ok" stays disabled).
    bool downloadFailed() const { return m_downloadFailed; }
    // The message under the progress bar; empty for none.
    const QString& statusText() const { return m_statusText; }
    // "Ok" installs the setup.
    bool canInstall() const { return m_downloadFinished && !m_downloadFailed; }

    // Shows a fraction when it is at least one hundredth above the shown one, or the end.
    void reportProgress(double fraction);
    void setDownloadFinished(bool finished);
    void setDownloadFailed(bool failed) { m_downloadFailed = failed; }
    void setStatusText(const QString& text);

Q_SIGNALS:
    void downloadFinishedChanged();
    void statusTextChanged();

private:
    bool m_downloadFinished = false;
    bool m_downloadFailed = false;
    QString m_statusText;
};

} // namespace torvane
