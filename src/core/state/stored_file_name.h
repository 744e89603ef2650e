#pragma once

#include <QString>

namespace torvane {

// The name under which a setup is stored in the download folder: its index path with every "/"
// written "__", so that folders on the index become part of one file name.
QString storedFileName(const QString& indexPath);

// Throws FormatError when the stored name could leave the download folder or name something else
// on Windows: "\" or ":" (other folders, drives, alternate streams), characters Windows forbids,
// control characters, "." or "..", a device name (CON, NUL, COM1...), a final dot or blank.
void checkStoredFileName(const QString& fileName);

} // namespace torvane
