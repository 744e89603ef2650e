#include "dialogs/download_end_dialog.h"

#include "text/localized_texts.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvane::gui {

namespace {

QLabel* heading(QWidget* parent, const char* objectName, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(15);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* names(QWidget* parent, const char* objectName, const QStringList& list) {
    auto* label = new QLabel(list.join(QLatin1Char('\n')), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContentsMargins(16, 0, 0, 0);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

} // namespace

DownloadEndDialog::DownloadEndDialog(QStringList succeeded, QStringList failed)
    : DialogPanel(false, "downloadEndDialog") {
    if (!succeeded.isEmpty()) {
        m_successHeading = heading(this, "successHeading", colors::primary);
        content()->addWidget(m_successHeading);
        content()->addWidget(names(this, "successNames", succeeded));
    }
    if (!failed.isEmpty()) {
        if (m_successHeading) {
            content()->addSpacing(8);
        }
        m_failureHeading = heading(this, "failureHeading", colors::attention);
        content()->addWidget(m_failureHeading);
        content()->addWidget(names(this, "failureNames", failed));
    }
    content()->addStretch(1);
    QPushButton* ok = addAction("okButton");
    ok->setText(QStringLiteral("Ok"));
    ok->setDefault(true);
    setInitialFocus(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void DownloadEndDialog::render(Language language) {
    setTitle(texts::downloadEnd.get(language));
    if (m_successHeading) {
        m_successHeading->setText(texts::downloadSuccess.get(language));
    }
    if (m_failureHeading) {
        m_failureHeading->setText(texts::downloadFailure.get(language));
    }
}

} // namespace torvane::gui
