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
};

} // namespace torvane
