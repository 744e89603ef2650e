#include "state/folder_problem_text.h"

#include "text/localized_texts.h"

#include <QDir>

namespace torvane {

QString folderProblemText(FolderProblem problem, const QString& folder, Language language) {
    const LocalizedText* text = &texts::folderIsMissing;
    switch (problem) {
    case FolderProblem::Missing:
        break;
    case FolderProblem::NotAFolder:
        text = &texts::folderIsNotAFolder;
        break;
    case FolderProblem::ReadOnly:
        text = &texts::folderIsReadOnly;
        break;
    case FolderProblem::NoSpace:
        text = &texts::folderHasNoSpace;
        break;
    }
    // As the system writes paths, without the final separator the folder is stored with.
    QString shown = QDir::toNativeSeparators(folder);
    while (shown.size() > 1 && (shown.endsWith(u'/') || shown.endsWith(u'\\'))) {
        shown.chop(1);
    }
    return text->filled(language, shown);
}

} // namespace torvane
