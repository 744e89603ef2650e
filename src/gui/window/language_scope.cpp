#include "window/language_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>

namespace torvane::gui {

QStringList LanguageScope::systemPreferredLocales() {
    return QLocale::system().uiLanguages();
}

LanguageScope::LanguageScope(PreferredLocales preferredLocales)
    : m_preferredLocales(std::move(preferredLocales))
    , m_language(resolveLanguage(m_preferredLocales())) {
    installTranslator();
    // The platform announces a change of the system's locale to the application object.
    QCoreApplication::instance()->installEventFilter(this);
}

LanguageScope::~LanguageScope() {
    QCoreApplication::removeTranslator(&m_qtTranslator);
}

bool LanguageScope::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
        const Language resolved = resolveLanguage(m_preferredLocales());
        if (resolved != m_language) {
            m_language = resolved;
            installTranslator();
            Q_EMIT languageChanged(m_language);
        }
    }
    return QObject::eventFilter(watched, event);
}

void LanguageScope::installTranslator() {
    QCoreApplication::removeTranslator(&m_qtTranslator);
    // Qt's texts are English already; French comes from Qt's own translation.
    if (m_language == Language::French &&
        m_qtTranslator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&m_qtTranslator);
    }
}

} // namespace torvane::gui
