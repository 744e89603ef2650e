#include "catalogue/html_entities.h"

#include "text/hex_digit.h"

#include <algorithm>
#include <array>
#include <optional>

namespace torvane {

namespace {

using detail::NamedCharacterReference;

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char32_t beyondUnicode = 0x110000;

bool isAsciiAlphanumeric(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

void appendCodePoint(QString& out, char32_t codePoint) {
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(char16_t(codePoint)));
    }
}

// The longest name of the table, and the longest one the table also lists without ";".
struct NameLengths {
    qsizetype longest = 0;
    qsizetype longestLegacy = 0;
};

NameLengths nameLengths() {
    static const NameLengths lengths = [] {
        NameLengths l;
        for (const NamedCharacterReference& ref : detail::namedCharacterReferences()) {
            const auto size = qsizetype(ref.name.size());
            l.longest = std::max(l.longest, size);
            if (!ref.name.ends_with(';')) {
                l.longestLegacy = std::max(l.longestLegacy, size);
            }
        }
        return l;
    }();
    return lengths;
}

// `name` holds only ASCII letters, digits and at most a final ";", so it converts byte for byte.
const NamedCharacterReference* findName(QStringView name) {
    std::array<char, 64> bytes{};
    if (name.size() > qsizetype(bytes.size())) {
        return nullptr;
    }
    std::transform(name.begin(), name.end(), bytes.begin(),
                   [](QChar c) { return char(c.unicode()); });
    const std::string_view key(bytes.data(), size_t(name.size()));
    const auto table = detail::namedCharacterReferences();
    const auto it = std::ranges::lower_bound(table, key, {}, &NamedCharacterReference::name);
    return it != table.end() && it->name == key ? &*it : nullptr;
}

// Windows-1252 meanings that HTML5 gives to the C1 control codes 0x80-0x9F written as numbers;
// 0 where the code keeps its own value.
constexpr std::array<char16_t, 32> c1Replacements{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t numericReferenceValue(char32_t code) {
    if (code == 0 || code >= beyondUnicode || QChar::isSurrogate(code)) {
        return replacementCharacter;
    }
    if (code >= 0x80 && code <= 0x9F && c1Replacements[code - 0x80] != 0) {
        return c1Replacements[code - 0x80];
    }
    return code;
}

// Reads the numeric reference that starts at `start` ("&#"). Appends its value and returns the
// position after it, or returns `start` when no digit follows and the text stays as written.
qsizetype decodeNumeric(QStringView text, qsizetype start, QString& out) {
    qsizetype i = start + 2;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex) {
        ++i;
    }
    const int base = hex ? 16 : 10;
    const qsizetype firstDigit = i;
    char32_t code = 0;
    while (i < text.size()) {
        const std::optional<int> digit = hexDigitValue(text[i].unicode());
        if (!digit || *digit >= base) {
            break;
        }
        // Once out of range it stays out of range, however many digits follow.
        code = std::min<char32_t>(code * base + char32_t(*digit), beyondUnicode);
        ++i;
    }
    if (i == firstDigit) {
        return start;
    }
    if (i < text.size() && text[i] == u';') {
        ++i;
    }
    appendCodePoint(out, numericReferenceValue(code));
    return i;
}

// Reads the named reference that starts at `start` ("&" and a letter or digit): the longest name
// of the table that the text begins with. Appends its value and returns the position after it,
// or returns `start` when the text stays as written.
qsizetype decodeNamed(QStringView text, qsizetype start, QString& out) {
    const NameLengths lengths = nameLengths();
    const qsizetype nameStart = start + 1;
    qsizetype runEnd = nameStart;
    while (runEnd < text.size() && runEnd - nameStart < lengths.longest &&
           isAsciiAlphanumeric(text[runEnd])) {
        ++runEnd;
    }
    const NamedCharacterReference* found = nullptr;
    qsizetype end = runEnd;
    // A name with ";" can only be the whole run of letters and digits followed by the ";".
    if (runEnd < text.size() && text[runEnd] == u';') {
        found = findName(text.sliced(nameStart, runEnd + 1 - nameStart));
        end = runEnd + 1;
    }
    if (!found) {
        // Only legacy names match without ";", and one of them may begin a longer word.
        for (end = std::min(runEnd, nameStart + lengths.longestLegacy); end > nameStart; --end) {
            found = findName(text.sliced(nameStart, end - nameStart));
            if (found) {
                break;
            }
        }
    }
    if (!found) {
        return start;
    }
    const bool legacyInAttribute = !found->name.ends_with(';') && end < text.size() &&
                                   (text[end] == u'=' || isAsciiAlphanumeric(text[end]));
    if (legacyInAttribute) {
        return start;
    }
    appendCodePoint(out, found->first);
    if (found->second != 0) {
        appendCodePoint(out, found->second);
    }
    return end;
}

} // namespace

QString decodeHtmlCharacterReferences(const QString& text) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) {
        return text;
    }
    const QStringView view(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (amp >= 0) {
        out.append(view.sliced(copied, amp - copied));
        qsizetype next = amp;
        if (amp + 1 < view.size()) {
            if (view[amp + 1] == u'#') {
                next = decodeNumeric(view, amp, out);
            } else if (isAsciiAlphanumeric(view[amp + 1])) {
                next = decodeNamed(view, amp, out);
            }
        }
        if (next == amp) {
            // Not a reference: the "&" is an ordinary character.
            out.append(u'&');
            next = amp + 1;
        }
        copied = next;
        amp = text.indexOf(u'&', copied);
    }
    out.append(view.sliced(copied));
    return out;
}

} // namespace torvane
