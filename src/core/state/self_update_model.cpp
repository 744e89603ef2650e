#include "state/self_update_model.h"

namespace torvane {

void SelfUpdateModel::reportProgress(double fraction) {
    if (fraction - progressValue.value().value_or(0.0) >= 0.01 || fraction == 1.0) {
        progressValue.setValue(fraction);
    }
}

void SelfUpdateModel::setDownloadFinished(bool finished) {
    if (finished != m_downloadFinished) {
        m_downloadFinished = finished;
        Q_EMIT downloadFinishedChanged();
    }
}

void SelfUpdateModel::setStatusText(const QString& text) {
    if (text != m_statusText) {
        m_statusText = text;
        Q_EMIT statusTextChanged();
    }
}

} // namespace torvane
