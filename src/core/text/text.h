#pragma once

#include "text/language.h"
#include "text/localized_text.h"

#include <QString>

#include <functional>

namespace torvane {

// A text rendered when it is shown, in the language of that moment, so that an open dialog can
// follow a change of the system's language.
using Text = std::function<QString(Language)>;

inline Text localized(const LocalizedText& text) {
    return [&text](Language language) {
        return text.get(language);
    };
}

// A text that is the same in every language (a name, a message from the system).
inline Text verbatim(QString text) {
    return [text = std::move(text)](Language) {
        return text;
    };
}

} // namespace torvane
