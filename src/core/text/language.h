#pragma once

#include <QString>
#include <QStringList>

namespace torvane {

// The two languages Torvane speaks, in order of preference: the first is the fallback.
enum class Language { French, English };

// "fr" or "en".
QString languageCode(Language language);

// The first of the system's preferred locales ("fr_CA", "en-US", "de") whose language is French
// or English; French when there is none.
Language resolveLanguage(const QStringList& preferredLocales);

// resolveLanguage() on the system's preferred locales.
Language systemLanguage();

} // namespace torvane
