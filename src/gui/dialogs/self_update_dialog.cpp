#include "dialogs/self_update_dialog.h"

#include "state/self_update_model.h"
#include "text/localized_texts.h"
#include "widgets/linear_progress.h"
#include "widgets/theme.h"
#include "widgets/wrapped_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace torvane::gui {

QString percentage(double fraction) {
    // A hair above the product keeps 0.29 at 29 % despite its binary approximation.
    return QString::number(static_cast<int>(std::floor(fraction * 100 + 1e-9))) + QLatin1Char('%');
}

SelfUpdateDialog::SelfUpdateDialog(SelfUpdateModel& model)
    : DialogPanel(true, "selfUpdateDialog")
    , m_model(model)
    , m_bar(new LinearProgress(this))
    , m_percentage(new QLabel(this))
    , m_status(new WrappedText(this)) {
    setMinimumWidth(420);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_bar->setObjectName(QStringLiteral("selfUpdateProgress"));
    m_bar->setFixedHeight(6);
    m_percentage->setObjectName(QStringLiteral("percentage"));
    m_percentage->setMinimumWidth(
        m_percentage->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    m_percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_bar, 1, Qt::AlignVCenter);
    row->addWidget(m_percentage);
    content()->addLayout(row);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setColor(colors::attention);
    content()->addWidget(m_status);
    content()->addStretch(1);

    // Two buttons sharing the row's width.
    delete actions()->takeAt(0);
    m_cancel = addAction("cancelButton");
    m_ok = addAction("okButton");
    m_ok->setText(QStringLiteral("Ok"));
    actions()->setStretch(0, 1);
    actions()->setStretch(1, 1);
    setInitialFocus(m_cancel);
    setEscapeButton(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
    connect(m_ok, &QPushButton::clicked, this, &SelfUpdateDialog::installRequested);

    connect(&m_model.progressValue, &ObservableNumber::changed, this,
            &SelfUpdateDialog::showProgress);
    connect(&m_model, &SelfUpdateModel::statusTextChanged, this, &SelfUpdateDialog::showStatus);
    connect(&m_model, &SelfUpdateModel::downloadFinishedChanged, this,
            &SelfUpdateDialog::showOutcome);
    connect(&m_model, &SelfUpdateModel::statusTextChanged, this, &SelfUpdateDialog::showOutcome);
    showProgress();
    showStatus();
    showOutcome();
}

void SelfUpdateDialog::render(Language language) {
    m_language = language;
    const bool failed = m_model.downloadFailed();
    setTitle(failed ? texts::updateFailed.get(language) : texts::updateInProgress.get(language));
    m_cancel->setText(failed ? texts::close.get(language) : texts::cancel.get(language));
}

void SelfUpdateDialog::showOutcome() {
    // A failed update says so: its title, its bar in the attention colour, and only the button
    // that closes it.
    const bool failed = m_model.downloadFailed();
    m_ok->setEnabled(m_model.canInstall());
    m_ok->setVisible(!failed);
    m_bar->setColor(failed ? colors::attention : colors::primary);
    render(m_language);
}

void SelfUpdateDialog::showProgress() {
    const double value = m_model.progressValue.value().value_or(0.0);
    m_bar->setValue(value);
    m_percentage->setText(percentage(value));
}

void SelfUpdateDialog::showStatus() {
    m_status->setText(m_model.statusText());
    m_status->setVisible(!m_model.statusText().isEmpty());
}

} // namespace torvane::gui
