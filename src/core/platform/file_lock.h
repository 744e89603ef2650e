#pragma once

class QFile;

namespace torvane {

// Takes an exclusive advisory lock on an open file without waiting, so that another process can
// tell the file is in use. Returns false when another process holds it (or the file system keeps
// no locks). The lock goes with the file's closing, or with the process.
bool tryLockOpenFile(QFile& file);

} // namespace torvane
