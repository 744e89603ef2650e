#include "text/control_characters.h"

#include <algorithm>

namespace torvane {

namespace {

// C0, DEL, C1, and the line and paragraph separators, which some viewers break lines at.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString escapeControlCharacters(QStringView text, QStringView kept) {
    const auto needsEscape = [&](QChar c) {
        return isControl(c.unicode()) && !kept.contains(c);
    };
    if (std::none_of(text.begin(), text.end(), needsEscape)) {
        return text.toString();
    }
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (needsEscape(c) && c.unicode() > 0xff) {
            escaped += QStringLiteral("\\u") +
                       QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        } else if (needsEscape(c)) {
            escaped += QStringLiteral("\\x") +
                       QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace torvane
