#pragma once

#include "catalogue/packs_file.h"
#include "catalogue/switches_file.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

// The setups of `folder` (its .exe and .msi files, Torvane's own programs and install_all.exe
// aside), sorted by name.
QStringList setupsIn(const QString& folder);

// Writes install_all.kit into `folder` (ending with "/"): each setup with the software it is a
// setup of, the kind of installer its file shows and the switches it is installed with: those a
// person wrote into the folder's kit (marked edited, or a recognised line whose switches are not
// the recognised ones), else the administrator's where `switches` names its software. The
// software of a setup is the one of `softwares` whose setup it is, else the one the folder's kit
// already gave it, else the longest name of `softwares` it is a versioned setup of (an older
// download); none when no name fits. With `switches` absent (the index could not say), a setup
// keeps the administrator's switches the folder's kit already gave it. Throws FileSystemError.
void writeInstallKit(const QString& folder, const std::optional<SwitchesFile>& switches,
                     const SoftwareList& softwares);

} // namespace torvane
