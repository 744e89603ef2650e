#pragma once

#include <QStringView>

namespace torvane {

// How many columns a terminal gives the text: two for each wide character of East Asian scripts
// (CJK ideographs, kana, Hangul, fullwidth forms) and emoji, none for combining marks and
// invisible format characters, one for anything else. What a table needs to line its columns up
// whatever the names' scripts.
qsizetype displayWidth(QStringView text);

} // namespace torvane
