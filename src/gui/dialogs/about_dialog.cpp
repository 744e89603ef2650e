#include "dialogs/about_dialog.h"

#include "build_settings.h"
#include "text/localized_texts.h"
#include "widgets/wrapped_text.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace torvane::gui {

QString displayedName(const QString& productName) {
    QStringList words = productName.split(QLatin1Char(' '));
    for (QString& word : words) {
        // The first user-perceived character, which may be several code points.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = graphemes.toNextBoundary();
        if (end > 0) {
            word = word.left(end).toUpper() + word.mid(end);
        }
    }
    return words.join(QLatin1Char(' '));
}

AboutDialog::AboutDialog()
    : DialogPanel(false, "aboutDialog") {
    auto* maker = new QLabel(QStringLiteral("Quelmor"), this);
    maker->setObjectName(QStringLiteral("maker"));
    QFont bold = maker->font();
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    maker->setFont(bold);
    content()->addWidget(maker);
    WrappedText* product = addText("product");
    product->setText(displayedName(QStringLiteral("Torvane")) + QLatin1Char(' ') +
                     QString::fromUtf8(build::version));

    QPushButton* ok = addAction("okButton");
    ok->setText(QStringLiteral("Ok"));
    ok->setDefault(true);
    setInitialFocus(ok);
    setEscapeButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::render(Language language) {
    setTitle(texts::about.get(language));
}

} // namespace torvane::gui
