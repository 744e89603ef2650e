#pragma once

#include "text/language.h"

#include <QString>
#include <QtGlobal>

namespace torvane {

// A number of bytes as a person reads it: bytes below 1 KiB, whole KiB below 1 MiB, MiB with one
// decimal below 100 MiB and whole MiB above, in the language's units and decimal mark. What is
// cut off is dropped, so the text never says more than `bytes`.
QString byteSizeText(qint64 bytes, Language language);

} // namespace torvane
