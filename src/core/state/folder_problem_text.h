#pragma once

#include "platform/folder_problem.h"
#include "text/language.h"

#include <QString>

namespace torvane {

// What keeps `folder` from taking a file, as the user reads it: "The disk of the folder '…' is
// full."
QString folderProblemText(FolderProblem problem, const QString& folder, Language language);

} // namespace torvane
