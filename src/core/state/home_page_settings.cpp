#include "state/home_page_settings.h"

#include "build_settings.h"
#include "catalogue/setup_rank.h"

#include <QCoreApplication>

namespace torvane {

HomePageSettings::HomePageSettings()
    : indexLink(QString::fromUtf8(build::indexLink))
    , downloadFolderCandidates{QStringLiteral("C:/Users/Quelmor/Downloads/"),
                               QStringLiteral("C:/Users/QUELMOR/Downloads/")}
    , pcArchitecture(thisPcArchitecture())
    , updatePublicKey(QString::fromUtf8(build::updatePublicKey))
    , indexPublicKey(QString::fromUtf8(build::indexPublicKey)) {
#ifdef Q_OS_WIN
    installProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/install_all.exe");
#endif
}

} // namespace torvane
