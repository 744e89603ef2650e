#pragma once

#include <QByteArrayView>

#include <cstdio>

namespace torvane {

// Writes UTF-8 text to a standard stream and flushes it. A Windows console is written in UTF-16,
// as it shows text whatever its code page (850 in a French one would show "Café" as "CafÃ©");
// a file or a pipe gets the UTF-8 bytes, on every system. False when not all of it was written.
bool writeUtf8To(std::FILE* stream, QByteArrayView utf8);

} // namespace torvane
