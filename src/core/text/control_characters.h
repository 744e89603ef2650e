#pragma once

#include <QString>
#include <QStringView>

namespace torvane {

// `text` with every control character (C0, DEL, C1) written as "\xHH" and every line or
// paragraph separator as "\u2028", except those in `kept`: names and messages from the index
// reach terminals and logs, where an escape sequence, a bell or a line break would act on the
// terminal or start a line of the server's making instead of showing.
QString escapeControlCharacters(QStringView text, QStringView kept = {});

} // namespace torvane
