#pragma once

#include "catalogue/switches_file.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

// The setups of `folder` (its .exe and .msi files, Torvane's own programs and install_all.exe
// aside), sorted by name.
QStringList setupsIn(const QString& folder);

// Writes install_all.kit into `folder` (ending with "/"): each setup with the kind of installer
// its file shows and the switches it is installed with: those a person wrote into the folder's
// kit (marked edited, or a recognised line whose switches are not the recognised ones), else the
// administrator's where `switches` names its software. With `switches` absent (the index could
// not say), a setup keeps the administrator's switches the folder's kit already gave it. Throws
// FileSystemError.
void writeInstallKit(const QString& folder, const std::optional<SwitchesFile>& switches);

} // namespace torvane
