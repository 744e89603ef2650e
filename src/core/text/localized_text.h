#pragma once

#include "text/language.h"

#include <QString>

namespace torvane {

// A text with its French and English values, cited by its key.
struct LocalizedText {
    const char* key;
    QString french;
    QString english;

    const QString& get(Language language) const {
        return language == Language::English ? english : french;
    }

    // The text with its first "{}" replaced by `value`, inserted as it is.
    QString filled(Language language, const QString& value) const {
        QString text = get(language);
        const qsizetype at = text.indexOf(QStringLiteral("{}"));
        return at < 0 ? text : text.replace(at, 2, value);
    }
};

} // namespace torvane
