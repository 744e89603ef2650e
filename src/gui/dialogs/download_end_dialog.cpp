#include "dialogs/download_end_dialog.h"

#include "text/localized_texts.h"
#include "widgets/theme.h"
#include "widgets/wrapped_text.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace torvane::gui {

namespace {

WrappedText* heading(QWidget* parent, const char* objectName, const QColor& color) {
    auto* text = new WrappedText(parent);
    text->setObjectName(QString::fromLatin1(objectName));
    QFont font = text->font();
    font.setPixelSize(15);
    font.setBold(true);
    text->setFont(font);
    text->setColor(color);
    return text;
}

// One name a line under its heading; a name too long for its line goes on under itself, further
// in, so that it does not read as two names.
WrappedText* names(QWidget* parent, const char* objectName, const QStringList& list) {
    auto* text = new WrappedText(parent);
    text->setObjectName(QString::fromLatin1(objectName));
    QFont font = text->font();
    font.setPixelSize(15);
    text->setFont(font);
    text->setLines(list, 16, 16);
    return text;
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
    setEscapeButton(ok);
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
