#include "text/language.h"

#include <QLocale>

namespace torvane {

QString languageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("fr");
}

Language resolveLanguage(const QStringList& preferredLocales) {
    for (const QString& locale : preferredLocales) {
        // A country or script ("fr_CA", "en-Latn-US") does not change the language.
        const QString language =
            locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
        if (language == QLatin1String("fr")) {
            return Language::French;
        }
        if (language == QLatin1String("en")) {
            return Language::English;
        }
    }
    return Language::French;
}

Language systemLanguage() {
    return resolveLanguage(QLocale::system().uiLanguages());
}

} // namespace torvane
