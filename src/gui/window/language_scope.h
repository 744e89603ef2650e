#pragma once

#include "text/language.h"

#include <QObject>
#include <QStringList>
#include <QTranslator>

#include <functional>

namespace torvane::gui {

// The language of the window: the system's preferred locales resolved against French and
// English, resolved again whenever the system reports a change of locale. Qt's own texts (the
// text field's menu, the folder picker) follow it through Qt's French translation.
class LanguageScope : public QObject {
    Q_OBJECT
public:
    using PreferredLocales = std::function<QStringList()>;

    // The system's preferred locales, most preferred first.
    static QStringList systemPreferredLocales();

    explicit LanguageScope(PreferredLocales preferredLocales = systemPreferredLocales);
    ~LanguageScope() override;

    Language language() const { return m_language; }

Q_SIGNALS:
    void languageChanged(torvane::Language language);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installTranslator();

    PreferredLocales m_preferredLocales;
    Language m_language;
    QTranslator m_qtTranslator;
};

} // namespace torvane::gui
