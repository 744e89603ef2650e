#pragma once

#include "catalogue/index_crawler.h"
#include "net/network_settings.h"
#include "setup_rule/setup_words.h"

#include <QString>
#include <QStringList>

namespace torvane {

// What the home page state is started with; the defaults are those of the built application.
struct HomePageSettings {
    HomePageSettings();

    QString indexLink;
    // Folders tested in order at start; for each one that exists the download folder becomes it
    // followed by "Setups/" (so the last one found wins).
    QStringList downloadFolderCandidates;
    NetworkSettings network;
    CrawlSettings crawl;
    // The processor of the PCs the setups are chosen for: this one's, unless told.
    setup_rule::Architecture pcArchitecture;
    // minisign public key that the application's own setups must be signed with.
    QString updatePublicKey;
    // minisign public key that the index's checksums must be signed with, every setup listed in
    // them; empty: checksums are used when the index has them, unsigned.
    QString indexPublicKey;
    // Where the self-update stores the new setup; the system's temporary folder when empty.
    QString temporaryFolder;
    // The program install-all copies beside the install script (install_all.exe, beside the
    // application on Windows); empty where the build has none: the script and its kit alone.
    QString installProgram;
};

} // namespace torvane
