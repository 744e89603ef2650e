#pragma once

#include <QString>
#include <QStringView>

namespace torvane {

// `text` with every control character (C0, DEL, C1) written as "\xHH", except those in `kept`:
// names and messages from the index reach terminals, where an escape sequence, a bell or a
// carriage return would act on the terminal instead of showing.
QString escapeControlCharacters(QStringView text, QStringView kept = {});

} // namespace torvane
