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

DownloadEndDialog::DownloadEndDialog(QStringList succeeded, NotDownloadedList failed,
                                     QStringList cancelled)
    : DialogPanel(false, "downloadEndDialog")
    , m_failed(std::move(failed)) {
    const auto section = [this](bool empty, const char* headingName, const QColor& color) {
        if (empty) {
            return static_cast<WrappedText*>(nullptr);
        }
        if (content()->count() > 0) {
            content()->addSpacing(8);
        }
        WrappedText* title = heading(this, headingName, color);
        content()->addWidget(title);
        return title;
    };
    m_successHeading = section(succeeded.isEmpty(), "successHeading", colors::primary);
    if (m_successHeading) {
        content()->addWidget(names(this, "successNames", succeeded));
    }
    m_failureHeading = section(m_failed.isEmpty(), "failureHeading", colors::attention);
    if (m_failureHeading) {
        // Its lines say why in the language shown: render() writes them.
        m_failureNames = names(this, "failureNames", {});
        content()->addWidget(m_failureNames);
    }
    m_cancelledHeading = section(cancelled.isEmpty(), "cancelledHeading", colors::secondaryText);
    if (m_cancelledHeading) {
        content()->addWidget(names(this, "cancelledNames", cancelled));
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
        QStringList lines;
        for (const NotDownloaded& software : std::as_const(m_failed)) {
            lines << software.name + texts::colon.get(language) + software.reason(language);
        }
        m_failureNames->setLines(lines, 16, 16);
    }
    if (m_cancelledHeading) {
        m_cancelledHeading->setText(texts::downloadCancelledSoftwares.get(language));
    }
}

} // namespace torvane::gui
