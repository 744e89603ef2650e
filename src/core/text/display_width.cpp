#include "text/display_width.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace torvane {

namespace {

// The blocks of characters that Unicode's East Asian Width property makes wide or fullwidth, and
// the emoji shown wide, as ranges of code points sorted by their start.
constexpr std::array<std::pair<char32_t, char32_t>, 24> wideRanges{{
    {0x1100, 0x115F},   // Hangul Jamo initial consonants
    {0x231A, 0x231B},   // watch, hourglass
    {0x2329, 0x232A},   // angle brackets
    {0x23E9, 0x23EC},   // media symbols
    {0x23F0, 0x23F0},   // alarm clock
    {0x23F3, 0x23F3},   // hourglass with flowing sand
    {0x25FD, 0x25FE},   // small squares
    {0x2614, 0x2615},   // umbrella, hot beverage
    {0x2E80, 0x303E},   // CJK radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},   // kana, bopomofo, Hangul compatibility Jamo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK unified ideographs extension A
    {0x4E00, 0xA4CF},   // CJK unified ideographs, Yi
    {0xA960, 0xA97F},   // Hangul Jamo extended A
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},   // fullwidth forms
    {0xFFE0, 0xFFE6},   // fullwidth signs
    {0x16FE0, 0x18AFF}, // Tangut and ideographic symbols
    {0x1B000, 0x1B2FF}, // kana supplement and extensions
    {0x1F300, 0x1F64F}, // pictographs, emoticons
    {0x1F680, 0x1FAFF}, // transport, supplemental symbols and pictographs
    {0x20000, 0x3FFFD}, // CJK unified ideographs extensions B and beyond
}};

bool isWide(char32_t c) {
    const auto after =
        std::upper_bound(wideRanges.begin(), wideRanges.end(), c,
                         [](char32_t code, const std::pair<char32_t, char32_t>& range) {
                             return code < range.first;
                         });
    return after != wideRanges.begin() && c <= std::prev(after)->second;
}

bool takesNoColumn(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        // Hangul Jamo vowels and final consonants join the syllable before them.
        return c >= 0x1160 && c <= 0x11FF;
    }
}

} // namespace

qsizetype displayWidth(QStringView text) {
    qsizetype width = 0;
    for (const uint c : text.toUcs4()) {
        width += takesNoColumn(c) ? 0 : isWide(c) ? 2 : 1;
    }
    return width;
}

} // namespace torvane
