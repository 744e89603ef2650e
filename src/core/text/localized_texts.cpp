#include "text/localized_texts.h"

namespace torvane::texts {

const LocalizedText aWebPage{"aWebPage", QStringLiteral("une page web"),
                             QStringLiteral("a web page")};
const LocalizedText about{"about", QStringLiteral("À propos"), QStringLiteral("About")};
const LocalizedText answerAnnouncesTwoLengths{
    "answerAnnouncesTwoLengths",
    QStringLiteral("La réponse annonce deux longueurs (%1 et %2 octets)"),
    QStringLiteral("The answer announces two lengths (%1 and %2 bytes)")};
const LocalizedText answerHasNoValidStatus{
    "answerHasNoValidStatus", QStringLiteral("La réponse du serveur n'a pas de statut valide"),
    QStringLiteral("The server's answer has no valid status")};
const LocalizedText answerHeadHoldsControl{
    "answerHeadHoldsControl",
    QStringLiteral("L'en-tête de la réponse contient un retour chariot ou un NUL dans une ligne"),
    QStringLiteral("The answer's head holds a carriage return or a NUL inside a line")};
const LocalizedText answerHeadMalformedField{
    "answerHeadMalformedField",
    QStringLiteral("L'en-tête de la réponse contient un champ mal formé"),
    QStringLiteral("The answer's head holds a malformed field")};
const LocalizedText answerHeadTooLong{"answerHeadTooLong",
                                      QStringLiteral("L'en-tête de la réponse dépasse %1 octets"),
                                      QStringLiteral("The answer's head is longer than %1 bytes")};
const LocalizedText answerIsBinary{"answerIsBinary",
                                   QStringLiteral("La réponse de %1 est binaire, pas du texte"),
                                   QStringLiteral("The answer of %1 is binary data, not text")};
const LocalizedText answerIsNotHttp{"answerIsNotHttp",
                                    QStringLiteral("La réponse du serveur n'est pas du HTTP/1.x"),
                                    QStringLiteral("The server's answer is not HTTP/1.x")};
const LocalizedText answerIsNotValidText{
    "answerIsNotValidText", QStringLiteral("La réponse de %1 n'est pas un texte %2 valide"),
    QStringLiteral("The answer of %1 is not valid %2 text")};
const LocalizedText answerLengthNotANumber{
    "answerLengthNotANumber", QStringLiteral("La longueur de la réponse n'est pas un nombre (%1)"),
    QStringLiteral("The answer's length is not a number (%1)")};
const LocalizedText answerMalformedChunk{"answerMalformedChunk",
                                         QStringLiteral("La réponse contient un bloc mal formé"),
                                         QStringLiteral("The answer holds a malformed chunk")};
const LocalizedText answerSwitchedProtocols{
    "answerSwitchedProtocols",
    QStringLiteral("Le serveur a changé de protocole sans qu'on le lui demande (statut HTTP 101)"),
    QStringLiteral("The server switched protocols unasked (HTTP status 101)")};
const LocalizedText answerTooLarge{"answerTooLarge",
                                   QStringLiteral("La réponse de %1 dépasse %2 octets"),
                                   QStringLiteral("The answer of %1 is larger than %2 bytes")};
const LocalizedText answerTooLate{"answerTooLate",
                                  QStringLiteral("La réponse de %1 n'est pas arrivée en %2 s"),
                                  QStringLiteral("The answer of %1 did not arrive within %2 s")};
const LocalizedText answerTrailerTooLong{
    "answerTrailerTooLong", QStringLiteral("La fin de la réponse dépasse %1 octets"),
    QStringLiteral("The answer's trailer is longer than %1 bytes")};
const LocalizedText answerUnknownTransferCoding{
    "answerUnknownTransferCoding",
    QStringLiteral("La réponse utilise un codage de transfert que Torvane ne lit pas (%1)"),
    QStringLiteral("The answer uses a transfer coding Torvane does not read (%1)")};
const LocalizedText caFileCannotBeRead{"caFileCannotBeRead",
                                       QStringLiteral("--ca-file %1 ne peut pas être lu : %2"),
                                       QStringLiteral("--ca-file %1 cannot be read: %2")};
const LocalizedText caFileHoldsNoCertificate{
    "caFileHoldsNoCertificate",
    QStringLiteral("--ca-file %1 ne contient aucun certificat (PEM ou DER)"),
    QStringLiteral("--ca-file %1 holds no certificate (PEM or DER)")};
const LocalizedText caFileNeedsFile{"caFileNeedsFile",
                                    QStringLiteral("--ca-file demande un fichier"),
                                    QStringLiteral("--ca-file needs a file")};
const LocalizedText cancel{"cancel", QStringLiteral("Annuler"), QStringLiteral("Cancel")};
const LocalizedText cancelDownloads{"cancelDownloads",
                                    QStringLiteral("Annuler les téléchargements en cours"),
                                    QStringLiteral("Cancel all downloads")};
const LocalizedText cancelledByUser{"cancelledByUser", QStringLiteral("Annulé par l'utilisateur"),
                                    QStringLiteral("Cancelled by user")};
const LocalizedText cannotCreateFile{"cannotCreateFile",
                                     QStringLiteral("Impossible de créer %1 : %2"),
                                     QStringLiteral("Cannot create %1: %2")};
const LocalizedText cannotCreateFolderIn{
    "cannotCreateFolderIn", QStringLiteral("Impossible de créer un dossier dans %1 : %2"),
    QStringLiteral("Cannot create a folder in %1: %2")};
const LocalizedText cannotLock{"cannotLock", QStringLiteral("Impossible de verrouiller %1"),
                               QStringLiteral("Cannot lock %1")};
const LocalizedText cannotOpenFile{"cannotOpenFile", QStringLiteral("Impossible d'ouvrir %1 : %2"),
                                   QStringLiteral("Cannot open %1: %2")};
const LocalizedText cannotReadFile{"cannotReadFile", QStringLiteral("Impossible de lire %1 : %2"),
                                   QStringLiteral("Cannot read %1: %2")};
const LocalizedText cannotStart{"cannotStart", QStringLiteral("Impossible de lancer %1 : %2"),
                                QStringLiteral("Cannot start %1: %2")};
const LocalizedText cannotWriteFile{"cannotWriteFile",
                                    QStringLiteral("Impossible d'écrire %1 : %2"),
                                    QStringLiteral("Cannot write %1: %2")};
const LocalizedText certificateAuthorityNotTrusted{
    "certificateAuthorityNotTrusted",
    QStringLiteral("Le certificat de %1 est signé par une autorité à laquelle ce PC ne fait pas "
                   "confiance (%2) : installez l'autorité de certification de l'entreprise, ou "
                   "donnez-la avec --ca-file"),
    QStringLiteral("The certificate of %1 is signed by an authority this PC does not trust (%2): "
                   "install the company's certificate authority, or give it with --ca-file")};
const LocalizedText certificateOfProxyNotTrusted{
    "certificateOfProxyNotTrusted",
    QStringLiteral("Le certificat du proxy %1 est signé par une autorité à laquelle ce PC ne fait "
                   "pas confiance (%2) : installez l'autorité de certification de l'entreprise, ou "
                   "donnez-la avec --ca-file"),
    QStringLiteral("The certificate of the proxy %1 is signed by an authority this PC does not "
                   "trust (%2): install the company's certificate authority, or give it with "
                   "--ca-file")};
const LocalizedText certificateVariableHoldsNone{
    "certificateVariableHoldsNone",
    QStringLiteral("%1 désigne %2, qui ne contient aucun certificat"),
    QStringLiteral("%1 names %2, which holds no certificate")};
const LocalizedText changeDownloadFolder{"changeDownloadFolder",
                                         QStringLiteral("Changer le dossier de téléchargement"),
                                         QStringLiteral("Change the download folder")};
const LocalizedText changeIndexLink{"changeIndexLink", QStringLiteral("Changer le lien de l'index"),
                                    QStringLiteral("Change the index link")};
const LocalizedText checksumsFilesListed{"checksumsFilesListed",
                                         QStringLiteral("%1 fichiers listés dans %2"),
                                         QStringLiteral("%1 files listed in %2")};
const LocalizedText checksumsHashing{"checksumsHashing",
                                     QStringLiteral("Calcul de l'empreinte %1 sur %2 : %3"),
                                     QStringLiteral("Hashing %1 of %2: %3")};
const LocalizedText checksumsNotAFolder{"checksumsNotAFolder",
                                        QStringLiteral("%1 n'est pas un dossier"),
                                        QStringLiteral("%1 is not a folder")};
const LocalizedText checksumsNotSigned{
    "checksumsNotSigned",
    QStringLiteral(
        "%1 n'est pas signé (l'index n'a pas de %2) : avec une clé d'index, il doit l'être"),
    QStringLiteral("%1 is not signed (the index has no %2): with an index key, it must be")};
const LocalizedText checksumsUnreadable{
    "checksumsUnreadable", QStringLiteral("%1 ne peut pas être lu : rien n'a été écrit"),
    QStringLiteral("%1 cannot be read: nothing was written")};
const LocalizedText checksumsUnwritable{"checksumsUnwritable",
                                        QStringLiteral("%1 ne peut pas être écrit : %2"),
                                        QStringLiteral("%1 cannot be written: %2")};
const LocalizedText chooseAnotherFolder{"chooseAnotherFolder",
                                        QStringLiteral("Choisissez un autre dossier."),
                                        QStringLiteral("Choose another folder.")};
const LocalizedText cliArchitectureUnknown{
    "cliArchitectureUnknown", QStringLiteral("--arch prend x64, x86 ou arm64, pas '%1'"),
    QStringLiteral("--arch takes x64, x86 or arm64, not '%1'")};
const LocalizedText cliChecksumsNeedsFolder{"cliChecksumsNeedsFolder",
                                            QStringLiteral("checksums demande un seul FOLDER"),
                                            QStringLiteral("checksums needs one FOLDER")};
const LocalizedText cliCommandNeeded{"cliCommandNeeded",
                                     QStringLiteral("une commande est nécessaire"),
                                     QStringLiteral("a command is needed")};
const LocalizedText cliDidYouMean{"cliDidYouMean", QStringLiteral("; vouliez-vous dire : %1"),
                                  QStringLiteral("; did you mean: %1")};
const LocalizedText cliHelp{
    "cliHelp",
    QStringLiteral(
        "Usage : torvane-cli <commande> [options]\n"
        "\n"
        "Torvane sans la fenêtre, pour préparer des PC sans surveillance.\n"
        "\n"
        "Commandes :\n"
        "  catalogue    Parcourt l'index, lit son fichier de packs et affiche chaque logiciel "
        "avec\n"
        "               son dernier setup, les packs et la mise à jour de Torvane trouvée sur "
        "l'index.\n"
        "  checksums    Écrit le Resources/SHA256SUMS d'un dossier qui est (une copie de) "
        "l'index.\n"
        "  download     Télécharge les setups des packs et logiciels choisis dans un dossier.\n"
        "  install-all  Copie le script d'installation dans un dossier de setups et l'y lance, ou\n"
        "               l'exécute et l'attend avec --wait.\n"
        "  update       Télécharge, vérifie et lance la version plus récente de Torvane trouvée "
        "sur\n"
        "               l'index.\n"
        "\n"
        "Options :\n"
        "  -h, --help     Affiche cette aide, ou l'aide d'une commande avec <commande> --help.\n"
        "  -v, --version  Affiche la version.\n"
        "\n"
        "Code de sortie : 0 succès, 1 échec en partie, 2 erreur d'usage, 3 l'index ne peut pas "
        "être\n"
        "lu, 4 la sortie n'a pas pu être écrite, 5 installé mais un redémarrage est nécessaire\n"
        "(install-all --wait).\n"),
    QStringLiteral(
        "Usage: torvane-cli <command> [options]\n"
        "\n"
        "Torvane without the window, for unattended provisioning.\n"
        "\n"
        "Commands:\n"
        "  catalogue    Crawl the index, read its packs file and print every software with its\n"
        "               latest setup, the packs and the update of Torvane found on the index.\n"
        "  checksums    Write the Resources/SHA256SUMS of a folder that is (a copy of) the index.\n"
        "  download     Download the setups of the chosen packs and software into a folder.\n"
        "  install-all  Copy the install script into a folder of setups and start it there, or "
        "run\n"
        "               it and wait for it with --wait.\n"
        "  update       Download, check and start the newer Torvane found on the index.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Show this help, or a command's help with <command> --help.\n"
        "  -v, --version  Show the version.\n"
        "\n"
        "Exit status: 0 success, 1 partly failed, 2 usage error, 3 the index cannot be read,\n"
        "4 the output could not be written, 5 installed but a restart is needed (install-all\n"
        "--wait).\n")};
const LocalizedText cliHelpArch{
    "cliHelpArch",
    QStringLiteral("Choisit le setup de chaque logiciel pour des PC de ce processeur : x64, x86 ou "
                   "arm64 (par défaut : celui de ce PC, %1)."),
    QStringLiteral("Choose each software's setup for PCs of this processor: x64, x86 or arm64 "
                   "(default: this PC's, %1).")};
const LocalizedText cliHelpCaFile{
    "cliHelpCaFile",
    QStringLiteral(
        "Fait aussi confiance aux autorités de certification de ce fichier (PEM ou DER), comme "
        "l'autorité propre d'une entreprise qui signe ses serveurs ou son proxy."),
    QStringLiteral("Also trust the certificate authorities of this file (PEM or DER), as a "
                   "company's own authority that signs its servers or its proxy.")};
const LocalizedText cliHelpCatalogue{
    "cliHelpCatalogue",
    QStringLiteral("Parcourt l'index et affiche son catalogue. Les lignes du journal vont sur la "
                   "sortie d'erreur."),
    QStringLiteral("Crawl the index and print its catalogue. Log lines go to standard error.")};
const LocalizedText cliHelpCatalogueJson{
    "cliHelpCatalogueJson", QStringLiteral("Affiche un document JSON au lieu d'un tableau."),
    QStringLiteral("Print one JSON document instead of a table.")};
const LocalizedText cliHelpCatalogueWhy{
    "cliHelpCatalogueWhy",
    QStringLiteral("Affiche les setups d'un logiciel, le meilleur d'abord, chacun avec l'étape de "
                   "la règle qui l'a placé après le précédent."),
    QStringLiteral("Print the setups of one software, best first, each with the step of the rule "
                   "that placed it below the one before.")};
const LocalizedText cliHelpChecksums{
    "cliHelpChecksums",
    QStringLiteral("Écrit le SHA-256 de chaque fichier sous FOLDER, un dossier qui est (une copie "
                   "de) l'index, dans FOLDER/Resources/SHA256SUMS, sous la forme qu'écrit "
                   "sha256sum. Signez-le avec\n"
                   "  minisign -Sm FOLDER/Resources/SHA256SUMS\n"
                   "pour les builds et les lancements qui ont une clé d'index."),
    QStringLiteral(
        "Write the SHA-256 of every file under FOLDER, a folder that is (a copy of) the index, to "
        "FOLDER/Resources/SHA256SUMS, in the form sha256sum writes. Sign it with\n"
        "  minisign -Sm FOLDER/Resources/SHA256SUMS\n"
        "for the builds and runs that have an index key.")};
const LocalizedText cliHelpChecksumsFolder{"cliHelpChecksumsFolder",
                                           QStringLiteral("Le dossier de l'index."),
                                           QStringLiteral("The index's folder.")};
const LocalizedText cliHelpDownload{
    "cliHelpDownload",
    QStringLiteral("Télécharge les setups des packs et logiciels choisis, comme le fait le bouton "
                   "de téléchargement, et affiche ce qui a été téléchargé et ce qui ne l'a pas "
                   "été. Ctrl-C annule le lot."),
    QStringLiteral("Download the setups of the chosen packs and software, as the download button "
                   "does, and print what was and was not downloaded. Ctrl-C cancels the batch.")};
const LocalizedText cliHelpDownloadJson{
    "cliHelpDownloadJson", QStringLiteral("Affiche le bilan final en un document JSON."),
    QStringLiteral("Print the end report as one JSON document.")};
const LocalizedText cliHelpDownloadPack{"cliHelpDownloadPack", QStringLiteral("Active un pack."),
                                        QStringLiteral("Switch a pack on.")};
const LocalizedText cliHelpDownloadSelect{
    "cliHelpDownloadSelect", QStringLiteral("Télécharge un logiciel, quels que soient ses packs."),
    QStringLiteral("Download a software, whatever its packs.")};
const LocalizedText cliHelpDownloadSkipExisting{
    "cliHelpDownloadSkipExisting",
    QStringLiteral(
        "Laisse de côté un setup déjà dans le dossier avec la longueur qu'annonce le serveur."),
    QStringLiteral(
        "Leave out a setup already in the folder with the length the server announces.")};
const LocalizedText cliHelpDownloadTo{
    "cliHelpDownloadTo",
    QStringLiteral(
        "Dossier où télécharger (par défaut : le dossier Setups de l'utilisateur s'il existe)."),
    QStringLiteral("Folder to download into (default: the user's Setups folder when it exists).")};
const LocalizedText cliHelpDownloadUnselect{"cliHelpDownloadUnselect",
                                            QStringLiteral("Ne télécharge pas un logiciel."),
                                            QStringLiteral("Do not download a software.")};
const LocalizedText cliHelpIndexKey{
    "cliHelpIndexKey",
    QStringLiteral("Clé publique minisign (la dernière ligne de son fichier .pub) avec laquelle le "
                   "Resources/SHA256SUMS de l'index doit être signé ; chaque setup doit alors y "
                   "être listé (par défaut : le réglage de build TORVANE_INDEX_PUBLIC_KEY%1)."),
    QStringLiteral("minisign public key (the last line of its .pub file) the index's "
                   "Resources/SHA256SUMS must be signed with; every setup must then be listed in "
                   "it (default: the build setting TORVANE_INDEX_PUBLIC_KEY%1).")};
const LocalizedText cliHelpIndexLink{
    "cliHelpIndexLink", QStringLiteral("Adresse du site de l'index (par défaut : %1)."),
    QStringLiteral("Address of the index website (default: %1).")};
const LocalizedText cliHelpUpdate{
    "cliHelpUpdate",
    QStringLiteral("Télécharge la version plus récente de Torvane trouvée sur l'index, vérifie sa "
                   "signature et la lance."),
    QStringLiteral(
        "Download the newer Torvane found on the index, check its signature and start it.")};
const LocalizedText cliHelpUpdateCheck{
    "cliHelpUpdateCheck",
    QStringLiteral(
        "Dit seulement si une mise à jour existe (code de sortie 10 quand il y en a une)."),
    QStringLiteral("Only say whether an update exists (exit status 10 when one does).")};
const LocalizedText cliToNeedsFolder{"cliToNeedsFolder", QStringLiteral("--to demande un dossier"),
                                     QStringLiteral("--to needs a folder")};
const LocalizedText cliUnknownCommand{"cliUnknownCommand", QStringLiteral("commande inconnue '%1'"),
                                      QStringLiteral("unknown command '%1'")};
const LocalizedText cliUnknownSoftware{"cliUnknownSoftware",
                                       QStringLiteral("logiciel inconnu '%1'"),
                                       QStringLiteral("unknown software '%1'")};
const LocalizedText cliUpToDate{"cliUpToDate", QStringLiteral("Torvane est à jour."),
                                QStringLiteral("Torvane is up to date.")};
const LocalizedText cliUpdateAvailable{"cliUpdateAvailable",
                                       QStringLiteral("Mise à jour disponible : %1"),
                                       QStringLiteral("Update available: %1")};
const LocalizedText cliUpdateStarted{"cliUpdateStarted",
                                     QStringLiteral("Le nouveau setup a été lancé."),
                                     QStringLiteral("The new setup has been started.")};
const LocalizedText cliWarning{"cliWarning", QStringLiteral("avertissement : %1"),
                               QStringLiteral("warning: %1")};
const LocalizedText cliWhyNotWithJson{
    "cliWhyNotWithJson", QStringLiteral("catalogue : --why et --json ne vont pas ensemble"),
    QStringLiteral("catalogue: --why and --json do not go together")};
const LocalizedText close{"close", QStringLiteral("Fermer"), QStringLiteral("Close")};
const LocalizedText colon{"colon", QStringLiteral(" : "), QStringLiteral(": ")};
const LocalizedText commandEndedWithStatus{
    "commandEndedWithStatus", QStringLiteral("La commande %1 s'est terminée avec le statut %2"),
    QStringLiteral("The command %1 ended with status %2")};
const LocalizedText connectionClosedAfter{
    "connectionClosedAfter", QStringLiteral("Connexion fermée après %1 octets sur %2 (%3)"),
    QStringLiteral("Connection closed after %1 of %2 bytes (%3)")};
const LocalizedText connectionClosedBeforeAnswer{
    "connectionClosedBeforeAnswer", QStringLiteral("Connexion fermée avant toute réponse"),
    QStringLiteral("Connection closed before any answer")};
const LocalizedText connectionClosedBeforeLastChunk{
    "connectionClosedBeforeLastChunk",
    QStringLiteral("Connexion fermée après %1 octets, avant le dernier bloc"),
    QStringLiteral("Connection closed after %1 bytes, before the last chunk")};
const LocalizedText connectionClosedInHead{
    "connectionClosedInHead",
    QStringLiteral("Connexion fermée au milieu de l'en-tête de la réponse"),
    QStringLiteral("Connection closed in the middle of the answer's head")};
const LocalizedText connectionClosedPartWay{
    "connectionClosedPartWay", QStringLiteral("Connexion fermée après %1 octets sur %2"),
    QStringLiteral("Connection closed after %1 of %2 bytes")};
const LocalizedText connectionLost{"connectionLost", QStringLiteral("La connexion a été perdue."),
                                   QStringLiteral("The connection was lost.")};
const LocalizedText connectionLostWhileReceiving{
    "connectionLostWhileReceiving",
    QStringLiteral("Connexion perdue pendant la réception des données (%1) (%2)"),
    QStringLiteral("Connection lost while receiving data (%1) (%2)")};
const LocalizedText connectionTimedOut{"connectionTimedOut",
                                       QStringLiteral("La connexion a expiré"),
                                       QStringLiteral("Connection timed out")};
const LocalizedText downloadAllSelectedSetups{
    "downloadAllSelectedSetups", QStringLiteral("Télécharger tous les installeurs sélectionnés"),
    QStringLiteral("Download all selected setups")};
const LocalizedText downloadAfterRefresh{
    "downloadAfterRefresh",
    QStringLiteral("Le téléchargement sera possible une fois la liste des logiciels rafraîchie"),
    QStringLiteral("Downloading will be possible once the software list is refreshed")};
const LocalizedText downloadCancelled{"downloadCancelled", QStringLiteral("Téléchargement annulé"),
                                      QStringLiteral("Downloading cancelled")};
const LocalizedText downloadCancelledSoftwares{
    "downloadCancelledSoftwares", QStringLiteral("Les téléchargements suivants ont été annulés :"),
    QStringLiteral("The following downloads were cancelled:")};
const LocalizedText downloadCancelledSelectFolder{
    "downloadCancelledSelectFolder",
    QStringLiteral("Le téléchargement a été annulé.\nMerci de sélectionner un dossier valide pour "
                   "stocker les téléchargements."),
    QStringLiteral(
        "The downloading was cancelled.\nThanks to select a valid folder to store the downloads.")};
const LocalizedText downloadEnd{"downloadEnd", QStringLiteral("Fin des téléchargements"),
                                QStringLiteral("End of downloading")};
const LocalizedText downloadFailedBecause{"downloadFailedBecause",
                                          QStringLiteral("Le téléchargement a échoué : "),
                                          QStringLiteral("The download failed: ")};
const LocalizedText downloadFailure{
    "downloadFailure", QStringLiteral("Les logiciels suivants n'ont pu être téléchargés :"),
    QStringLiteral("The following softwares could not be downloaded:")};
const LocalizedText downloadFolderUnusable{"downloadFolderUnusable",
                                           QStringLiteral("Dossier de téléchargement inutilisable"),
                                           QStringLiteral("The download folder cannot be used")};
const LocalizedText downloadSuccess{
    "downloadSuccess", QStringLiteral("Les logiciels suivants ont été téléchargés avec succès :"),
    QStringLiteral("The following softwares have been downloaded with success:")};
const LocalizedText downloadsStopped{"downloadsStopped", QStringLiteral("Téléchargements arrêtés"),
                                     QStringLiteral("Downloads stopped")};
const LocalizedText error{"error", QStringLiteral("Erreur"), QStringLiteral("Error")};
const LocalizedText errorWhileDownloadFolderCreation{
    "errorWhileDownloadFolderCreation",
    QStringLiteral("Erreur lors de la création du dossier de téléchargement : "),
    QStringLiteral("Error while creating downloading folder: ")};
const LocalizedText errorWhileDownloadingSoftware{
    "errorWhileDownloadingSoftware", QStringLiteral("Erreur lors du téléchargement de {}"),
    QStringLiteral("Error while downloading {}")};
const LocalizedText errorWhileDownloadingSoftwares{
    "errorWhileDownloadingSoftwares", QStringLiteral("Erreur lors du téléchargement des logiciels"),
    QStringLiteral("Error while downloading softwares")};
const LocalizedText errorWhileInstallationCopy{
    "errorWhileInstallationCopy",
    QStringLiteral("Erreur lors de la copie du script d'installation : "),
    QStringLiteral("Error while copying the installation script: ")};
const LocalizedText errorWhileInstallationStart{
    "errorWhileInstallationStart", QStringLiteral("Erreur lors du lancement de l'installation : "),
    QStringLiteral("Error while starting the installation: ")};
const LocalizedText errorWhileRefreshing{"errorWhileRefreshing",
                                         QStringLiteral("Erreur lors du rafraîchissement"),
                                         QStringLiteral("Error while refreshing")};
const LocalizedText fileNotBeginningAsItsKind{
    "fileNotBeginningAsItsKind",
    QStringLiteral("un fichier qui ne commence pas comme les fichiers .%1"),
    QStringLiteral("a file that does not begin as .%1 files do")};
const LocalizedText fileServedAsPage{
    "fileServedAsPage",
    QStringLiteral("%1 est arrivé sous forme de page web à la place du fichier : la page de "
                   "connexion d'un proxy ou d'un réseau, le plus souvent"),
    QStringLiteral("%1 came as a web page in place of the file: a proxy's or a network's login "
                   "page, most often")};
const LocalizedText folderHasNoSpace{"folderHasNoSpace",
                                     QStringLiteral("Le disque du dossier « {} » est plein."),
                                     QStringLiteral("The disk of the folder '{}' is full.")};
const LocalizedText folderHoldsNoSetup{
    "folderHoldsNoSetup",
    QStringLiteral("« {} » ne contient aucun installeur (fichier .exe ou .msi)."),
    QStringLiteral("'{}' holds no setup (.exe or .msi file).")};
const LocalizedText folderIsMissing{"folderIsMissing",
                                    QStringLiteral("Le dossier « {} » n'existe pas."),
                                    QStringLiteral("The folder '{}' does not exist.")};
const LocalizedText folderIsNotAFolder{"folderIsNotAFolder",
                                       QStringLiteral("« {} » est un fichier, pas un dossier."),
                                       QStringLiteral("'{}' is a file, not a folder.")};
const LocalizedText folderIsReadOnly{"folderIsReadOnly",
                                     QStringLiteral("Le dossier « {} » est en lecture seule."),
                                     QStringLiteral("The folder '{}' is read-only.")};
const LocalizedText httpStatus{"httpStatus", QStringLiteral("Statut HTTP %1 (%2)"),
                               QStringLiteral("HTTP status %1 (%2)")};
const LocalizedText httpStatusThroughProxy{
    "httpStatusThroughProxy", QStringLiteral("Statut HTTP %1 (%2, par le proxy %3)"),
    QStringLiteral("HTTP status %1 (%2, through the proxy %3)")};
const LocalizedText indexChecksums{"indexChecksums",
                                   QStringLiteral("Sommes de contrôle de l'index"),
                                   QStringLiteral("The index's checksums")};
const LocalizedText indexChecksumsLinesNameNoFile{
    "indexChecksumsLinesNameNoFile",
    QStringLiteral(
        "Dans %1, ces lignes ne nomment aucun fichier de l'index (un nom écrit autrement ?) : %2"),
    QStringLiteral("In %1, these lines name no file of the index (a name written otherwise?): %2")};
const LocalizedText indexChecksumsListNothing{
    "indexChecksumsListNothing",
    QStringLiteral("%1 ne liste aucun fichier : aucun setup n'est vérifié avec"),
    QStringLiteral("%1 lists no file: no setup is checked against it")};
const LocalizedText indexChecksumsNameNoSetup{
    "indexChecksumsNameNoSetup",
    QStringLiteral(
        "Aucune ligne de %1 ne nomme un setup de l'index : aucun setup n'est vérifié avec"),
    QStringLiteral("No line of %1 names a setup of the index: no setup is checked against it")};
const LocalizedText indexChecksumsNoLineRead{
    "indexChecksumsNoLineRead",
    QStringLiteral("Aucune ligne de %1 n'a une forme que Torvane lit (celles de sha256sum, avec ou "
                   "sans --tag ; ligne %2 par exemple) : aucun setup n'est vérifié avec"),
    QStringLiteral("No line of %1 has a form Torvane reads (those of sha256sum, with or without "
                   "--tag; line %2 for one): no setup is checked against it")};
const LocalizedText indexChecksumsTooLarge{
    "indexChecksumsTooLarge",
    QStringLiteral("%1 dépasse %2 Mio : il n'est pas lu, et aucun setup n'est vérifié avec"),
    QStringLiteral("%1 is larger than %2 MiB: it is not read, and no setup is checked against it")};
const LocalizedText indexCouldNotBeRead{
    "indexCouldNotBeRead", QStringLiteral("L'index à l'adresse %1 n'a pas pu être lu : %2"),
    QStringLiteral("The index at %1 could not be read: %2")};
const LocalizedText indexHasNoChecksums{
    "indexHasNoChecksums",
    QStringLiteral("L'index n'a pas de %1 : avec une clé d'index, ses installeurs doivent y être "
                   "listés, signés"),
    QStringLiteral(
        "The index has no %1: with an index key, its setups must be listed there, signed")};
const LocalizedText indexKeyNone{"indexKeyNone", QStringLiteral("aucune"), QStringLiteral("none")};
const LocalizedText indexKeyNotMinisign{
    "indexKeyNotMinisign",
    QStringLiteral("--index-key n'est pas une clé publique minisign : donnez la dernière ligne du "
                   "fichier de clé publique qu'a écrit minisign -G"),
    QStringLiteral("--index-key is not a minisign public key: give the last line of the public key "
                   "file minisign -G wrote")};
const LocalizedText indexKeySet{"indexKeySet", QStringLiteral("définie"), QStringLiteral("set")};
const LocalizedText indexLinkHoldsCredentials{
    "indexLinkHoldsCredentials",
    QStringLiteral(
        "%1 contient un nom d'utilisateur ou un mot de passe : un lien d'index ne le peut pas, car "
        "il est affiché et journalisé (servez l'index sans eux, ou par un proxy qui les ajoute)"),
    QStringLiteral("%1 holds a user name or password: an index link cannot, since it is shown and "
                   "logged (serve the index without them, or through a proxy that adds them)")};
const LocalizedText indexLinkHoldsQuery{
    "indexLinkHoldsQuery",
    QStringLiteral("%1 contient une requête ou un fragment (\"?\" ou \"#\") : un lien d'index est "
                   "l'adresse d'un dossier"),
    QStringLiteral("%1 holds a query or a fragment (\"?\" or \"#\"): an index link is the address "
                   "of a folder")};
const LocalizedText indexLinkNotHttp{"indexLinkNotHttp",
                                     QStringLiteral("%1 n'est pas une adresse http:// ou https://"),
                                     QStringLiteral("%1 is not an http:// or https:// address")};
const LocalizedText indexLinkNotValid{
    "indexLinkNotValid",
    QStringLiteral("%1 n'est pas une adresse valide (il faut un hôte ; ni espace, ni nom de "
                   "dossier vide \"//\")"),
    QStringLiteral(
        "%1 is not a valid address (a host is needed; no blank, no empty folder name \"//\")")};
const LocalizedText indexLinkSelection{"indexLinkSelection",
                                       QStringLiteral("Sélection du lien vers l'index"),
                                       QStringLiteral("Index website link selection")};
const LocalizedText indexWebsite{"indexWebsite", QStringLiteral("Lien du site de l'index"),
                                 QStringLiteral("Index website link")};
const LocalizedText indexWebsiteDetailed{
    "indexWebsiteDetailed", QStringLiteral("Le lien du site (où sont listés les exécutables)"),
    QStringLiteral("The index website (where setups are)")};
const LocalizedText insecureRedirect{"insecureRedirect",
                                     QStringLiteral("Redirection non sûre de %1 vers %2"),
                                     QStringLiteral("Insecure redirect from %1 to %2")};
const LocalizedText installAllAlreadyInstalled{"installAllAlreadyInstalled",
                                               QStringLiteral("Déjà installés"),
                                               QStringLiteral("Already installed")};
const LocalizedText installAllCannotStart{"installAllCannotStart",
                                          QStringLiteral("Impossible de lancer %1 : %2"),
                                          QStringLiteral("Cannot start %1: %2")};
const LocalizedText installAllExecutable{"installAllExecutable",
                                         QStringLiteral("Installer tous les exécutables"),
                                         QStringLiteral("Install all the executables")};
const LocalizedText installAllExitCode{"installAllExitCode",
                                       QStringLiteral("%1 (code de sortie %2 : %3)"),
                                       QStringLiteral("%1 (exit code %2: %3)")};
const LocalizedText installAllFailed{"installAllFailed", QStringLiteral("Échecs"),
                                     QStringLiteral("Failed")};
const LocalizedText installAllHelp{
    "installAllHelp",
    QStringLiteral(
        "Copie le script d'installation, son programme et son kit dans un dossier d'installeurs et "
        "l'y lance dans une fenêtre à part ; avec --wait, l'exécute ici et l'attend. Code de "
        "sortie avec --wait : 0 tous les installeurs ont installé, 5 installé mais un redémarrage "
        "est nécessaire, 1 quelque chose a échoué."),
    QStringLiteral("Copy the install script, its program and its kit into a folder of setups and "
                   "start it there in a window of its own; with --wait, run it here and wait for "
                   "it. Exit status with --wait: 0 every setup installed, 5 installed but a "
                   "restart is needed, 1 something failed.")};
const LocalizedText installAllHelpJson{
    "installAllHelpJson",
    QStringLiteral("Avec --wait, écrit un document JSON : chaque installeur avec son type, ses "
                   "options, son code de sortie, sa signification et sa durée."),
    QStringLiteral("With --wait, print one JSON document: each setup with its kind, switches, exit "
                   "code, meaning and seconds.")};
const LocalizedText installAllHelpReinstall{
    "installAllHelpReinstall",
    QStringLiteral("Installe chaque installeur, même ce que le PC a déjà à sa version ou plus "
                   "récent."),
    QStringLiteral("Install every setup, even what the PC already has at its version or newer.")};
const LocalizedText installAllHelpReport{
    "installAllHelpReport",
    QStringLiteral("Avec --wait, écrit aussi le résultat JSON dans ce fichier (un par PC sur un "
                   "partage, par exemple)."),
    QStringLiteral("With --wait, write the JSON result to this file as well (one per PC on a "
                   "share, say).")};
const LocalizedText installAllHelpTimeLimit{
    "installAllHelpTimeLimit",
    QStringLiteral(
        "Combien de secondes chaque installeur est attendu (3600 par défaut). Un installeur encore "
        "en cours ensuite compte comme un échec, et le suivant commence."),
    QStringLiteral("How long each setup is waited for, in seconds (default: 3600). A setup still "
                   "running then is counted as failed and the next one starts.")};
const LocalizedText installAllHelpTo{
    "installAllHelpTo",
    QStringLiteral("Le dossier des installeurs (il doit exister et contenir un installeur)."),
    QStringLiteral("The folder of the setups (it must exist and hold a setup).")};
const LocalizedText installAllHelpWait{
    "installAllHelpWait",
    QStringLiteral("Installe ici, attend la fin et dit ce qu'est devenu chaque installeur."),
    QStringLiteral("Install here, wait for the end and print what became of each setup.")};
const LocalizedText installAllInstalled{"installAllInstalled", QStringLiteral("Installés"),
                                        QStringLiteral("Installed")};
const LocalizedText installAllJsonNeedsWait{
    "installAllJsonNeedsWait", QStringLiteral("install-all : --json et --report vont avec --wait"),
    QStringLiteral("install-all: --json and --report go with --wait")};
const LocalizedText installAllMeaningAnother{"installAllMeaningAnother",
                                             QStringLiteral("une autre installation est en cours"),
                                             QStringLiteral("another installation is in progress")};
const LocalizedText installAllMeaningCancelled{"installAllMeaningCancelled",
                                               QStringLiteral("annulé par l'utilisateur"),
                                               QStringLiteral("cancelled by the user")};
const LocalizedText installAllMeaningFailed{"installAllMeaningFailed", QStringLiteral("échec"),
                                            QStringLiteral("failed")};
const LocalizedText installAllMeaningNewer{"installAllMeaningNewer",
                                           QStringLiteral("une version plus récente est installée"),
                                           QStringLiteral("a newer version is installed")};
const LocalizedText installAllNeedsFolder{"installAllNeedsFolder",
                                          QStringLiteral("install-all demande --to DOSSIER"),
                                          QStringLiteral("install-all needs --to FOLDER")};
const LocalizedText installAllNoFolder{"installAllNoFolder",
                                       QStringLiteral("il n'y a pas de dossier %1"),
                                       QStringLiteral("there is no folder %1")};
const LocalizedText installAllNoSetup{
    "installAllNoSetup", QStringLiteral("%1 ne contient aucun installeur (fichier .exe ou .msi)"),
    QStringLiteral("%1 holds no setup (.exe or .msi file)")};
const LocalizedText installAllNotListed{
    "installAllNotListed", QStringLiteral("Attention : installés, mais Windows ne les liste pas"),
    QStringLiteral("Warning: installed, but Windows does not list them")};
const LocalizedText installAllNotStarted{"installAllNotStarted",
                                         QStringLiteral("Non lancés, programmes de Torvane"),
                                         QStringLiteral("Not started, Torvane's own programs")};
const LocalizedText installAllNotStartedBecause{"installAllNotStartedBecause",
                                                QStringLiteral("%1 (non lancé : %2)"),
                                                QStringLiteral("%1 (not started: %2)")};
const LocalizedText installAllRestartNeeded{
    "installAllRestartNeeded", QStringLiteral("Installés, un redémarrage est nécessaire"),
    QStringLiteral("Installed, a restart is needed")};
const LocalizedText installAllSkipped{"installAllSkipped",
                                      QStringLiteral("Ignorés, une version plus ancienne"),
                                      QStringLiteral("Skipped, an older version")};
const LocalizedText installAllSkippedFor{"installAllSkippedFor", QStringLiteral("%1 (pour %2)"),
                                         QStringLiteral("%1 (for %2)")};
const LocalizedText installAllTimeLimitNotSeconds{
    "installAllTimeLimitNotSeconds",
    QStringLiteral("install-all : --time-limit demande un nombre de secondes, pas '%1'"),
    QStringLiteral("install-all: --time-limit needs a number of seconds, not '%1'")};
const LocalizedText installAllTimeLimitReached{"installAllTimeLimitReached",
                                               QStringLiteral("%1 (limite de temps atteinte)"),
                                               QStringLiteral("%1 (time limit reached)")};
const LocalizedText installAllToldNothing{
    "installAllToldNothing",
    QStringLiteral("%1 s'est terminé avec le code %2 sans rien dire des installeurs"),
    QStringLiteral("%1 ended with status %2 and told nothing of the setups")};
const LocalizedText installsFrom{"installsFrom", QStringLiteral("Depuis le dossier « {} »"),
                                 QStringLiteral("From the folder '{}'")};
const LocalizedText invalidAddress{"invalidAddress", QStringLiteral("Adresse invalide %1 : %2"),
                                   QStringLiteral("Invalid address %1: %2")};
const LocalizedText linkHoldsCredentials{
    "linkHoldsCredentials",
    QStringLiteral("Le lien ne peut pas contenir de nom d'utilisateur ni de mot de passe : il est "
                   "affiché et journalisé."),
    QStringLiteral("The link cannot hold a user name or password: it is shown and logged.")};
const LocalizedText linkIsNotValid{"linkIsNotValid",
                                   QStringLiteral("Le lien n'est pas un lien de site valide !"),
                                   QStringLiteral("The link is not a valid website link.")};
const LocalizedText linkShouldStartWithHTTP{
    "linkShouldStartWithHTTP", QStringLiteral("Le lien devrait commencer par \"http://\""),
    QStringLiteral("The link should start with \"http://\"")};
const LocalizedText newUpdateAvailable{"newUpdateAvailable",
                                       QStringLiteral("Nouvelle mise à jour disponible !"),
                                       QStringLiteral("New update available!")};
const LocalizedText noAnswer{"noAnswer", QStringLiteral("Aucune réponse (%1)"),
                             QStringLiteral("No answer (%1)")};
const LocalizedText noDownloadFolderChosen{
    "noDownloadFolderChosen", QStringLiteral("Aucun dossier de téléchargement n'a été choisi"),
    QStringLiteral("No download folder has been chosen")};
const LocalizedText noNewUpdateAvailable{"noNewUpdateAvailable",
                                         QStringLiteral("Pas de mise à jour disponible."),
                                         QStringLiteral("No update available.")};
const LocalizedText noSoftwareMatches{"noSoftwareMatches",
                                      QStringLiteral("Aucun logiciel ne correspond à « {} »"),
                                      QStringLiteral("No software matches \"{}\"")};
const LocalizedText notAnHttpAddress{"notAnHttpAddress",
                                     QStringLiteral("Ce n'est pas une adresse http ou https"),
                                     QStringLiteral("Not an http or https address")};
const LocalizedText notFoundOnIndex{"notFoundOnIndex", QStringLiteral("introuvable sur l'index"),
                                    QStringLiteral("not found on the index")};
const LocalizedText notOffered{"notOffered", QStringLiteral("Non proposé"),
                               QStringLiteral("Not offered")};
const LocalizedText nothingSelected{
    "nothingSelected",
    QStringLiteral(
        "Aucun logiciel n'est sélectionné : activez un pack ou un logiciel pour le télécharger"),
    QStringLiteral("No software is selected: switch a pack or a software on to download it")};
const LocalizedText nowhereToBeFound{"nowhereToBeFound", QStringLiteral("Introuvable"),
                                     QStringLiteral("Nowhere to be found")};
const LocalizedText operationCancelled{"operationCancelled", QStringLiteral("Opération annulée"),
                                       QStringLiteral("Operation canceled")};
const LocalizedText packsFileMarkBeyondHeader{
    "packsFileMarkBeyondHeader",
    QStringLiteral("Fichier des packs, ligne %1 : une marque en colonne %2, mais l'en-tête ne "
                   "nomme que %3 packs"),
    QStringLiteral("Packs file, line %1: a mark in column %2, but the header names only %3 packs")};
const LocalizedText packsFileTooManyColumns{
    "packsFileTooManyColumns",
    QStringLiteral("Fichier des packs : %1 colonnes de packs, plus que les %2 permises"),
    QStringLiteral("Packs file: %1 pack columns, more than the %2 a packs file may have")};
const LocalizedText packsFileTooManyLines{
    "packsFileTooManyLines",
    QStringLiteral("Fichier des packs, ligne %1 : plus que les %2 lignes de logiciels permises"),
    QStringLiteral("Packs file, line %1: more than the %2 software lines a packs file may have")};
const LocalizedText pcNotConnectedToInternet{
    "pcNotConnectedToInternet",
    QStringLiteral("Le PC ne semble pas être connecté à internet.\nVeuillez vérifier votre "
                   "connexion avant de continuer."),
    QStringLiteral("The PC does not seem to be connected to the internet network.\nPlease check "
                   "your internet connection before continuing.")};
const LocalizedText proxyAnswered{"proxyAnswered", QStringLiteral("Le proxy %1 a répondu %2"),
                                  QStringLiteral("The proxy %1 answered %2")};
const LocalizedText proxyAnsweredPage{
    "proxyAnsweredPage",
    QStringLiteral("Le proxy %1 a répondu par une page à lui au lieu d'ouvrir le chemin vers le "
                   "serveur : une page de connexion, le plus souvent"),
    QStringLiteral("The proxy %1 answered with a page of its own in place of the way to the "
                   "server: a login page, most often")};
const LocalizedText proxyAsksForCredentials{"proxyAsksForCredentials",
                                            QStringLiteral("Le proxy %1 demande des identifiants"),
                                            QStringLiteral("The proxy %1 asks for credentials")};
const LocalizedText proxyBrokeOff{"proxyBrokeOff",
                                  QStringLiteral("Le proxy %1 a interrompu la connexion"),
                                  QStringLiteral("The proxy %1 broke off the connection")};
const LocalizedText proxyCredentialsNotEncoded{
    "proxyCredentialsNotEncoded",
    QStringLiteral("%2 désigne le proxy %1 avec un nom d'utilisateur ou un mot de passe qui "
                   "contient @, /, ? ou # tels quels : écrivez ces caractères encodés en pourcent, "
                   "comme une adresse les contient"),
    QStringLiteral(
        "%2 names the proxy %1 with a user name or password holding @, /, ? or # "
        "as they are: write these characters percent-encoded, as an address holds them")};
const LocalizedText proxyNotFound{"proxyNotFound", QStringLiteral("Le proxy %1 est introuvable"),
                                  QStringLiteral("The proxy %1 cannot be found")};
const LocalizedText proxyOfUnknownKind{
    "proxyOfUnknownKind",
    QStringLiteral("%2 désigne %1, un proxy que Torvane ne sait pas utiliser : écrivez-le "
                   "http://hôte:port, https://hôte:port ou socks5://hôte:port"),
    QStringLiteral("%2 names %1, a proxy Torvane cannot use: write it http://host:port, "
                   "https://host:port or socks5://host:port")};
const LocalizedText proxyOverTlsForHttps{
    "proxyOverTlsForHttps",
    QStringLiteral("%2 désigne %1, un proxy joint par TLS, par lequel Torvane ne peut pas "
                   "atteindre un serveur https : écrivez-le avec http:// si le proxy accepte aussi "
                   "les connexions simples"),
    QStringLiteral("%2 names %1, a proxy spoken to over TLS, through which Torvane cannot reach "
                   "an https server: write it with http:// if the proxy takes plain connections "
                   "too")};
const LocalizedText proxyOverTlsFailed{
    "proxyOverTlsFailed",
    QStringLiteral("Le proxy %1 n'a pas pu être joint par TLS (%2) : écrivez-le avec http:// s'il "
                   "accepte les connexions simples"),
    QStringLiteral("The proxy %1 could not be spoken to over TLS (%2): write it with http:// if it "
                   "takes plain connections")};
const LocalizedText proxyRefused{"proxyRefused",
                                 QStringLiteral("Le proxy %1 a refusé la connexion"),
                                 QStringLiteral("The proxy %1 refused the connection")};
const LocalizedText proxyRefusesCredentials{
    "proxyRefusesCredentials", QStringLiteral("Le proxy %1 refuse les identifiants donnés"),
    QStringLiteral("The proxy %1 refuses the credentials given")};
const LocalizedText proxySilent{"proxySilent", QStringLiteral("Le proxy %1 ne répond pas"),
                                QStringLiteral("The proxy %1 does not answer")};
const LocalizedText proxySpeaksSocks4{
    "proxySpeaksSocks4",
    QStringLiteral("%2 désigne %1, un proxy SOCKS4, que Torvane ne parle pas : indiquez un proxy "
                   "http ou SOCKS5 (socks5://hôte:port)"),
    QStringLiteral("%2 names %1, a SOCKS4 proxy, which Torvane does not speak: name an http or a "
                   "SOCKS5 proxy (socks5://host:port)")};
const LocalizedText proxyWantsOtherAuthentication{
    "proxyWantsOtherAuthentication",
    QStringLiteral("Le proxy %1 demande des identifiants par %2, que Torvane ne parle pas (il "
                   "parle Basic)"),
    QStringLiteral("The proxy %1 asks for credentials by %2, which Torvane does not speak (it "
                   "speaks Basic)")};
const LocalizedText ranking32Bit{"ranking32Bit", QStringLiteral("version 32 bits"),
                                 QStringLiteral("32-bit build")};
const LocalizedText ranking64Bit{"ranking64Bit", QStringLiteral("version 64 bits"),
                                 QStringLiteral("64-bit build")};
const LocalizedText rankingAfterByName{"rankingAfterByName",
                                       QStringLiteral("après lui par son nom"),
                                       QStringLiteral("after it by name")};
const LocalizedText rankingBestFirst{
    "rankingBestFirst", QStringLiteral("Setups de '%1' pour %2, le meilleur d'abord :"),
    QStringLiteral("Setups of '%1' for %2, best first:")};
const LocalizedText rankingCannotRun{"rankingCannotRun",
                                     QStringLiteral(" (le PC ne peut pas le lancer)"),
                                     QStringLiteral(" (the PC cannot run it)")};
const LocalizedText rankingForArm{"rankingForArm", QStringLiteral("pour ARM"),
                                  QStringLiteral("for ARM")};
const LocalizedText rankingNoArchitecture{"rankingNoArchitecture",
                                          QStringLiteral("ne nomme aucune architecture"),
                                          QStringLiteral("names no architecture")};
const LocalizedText rankingNoLanguage{"rankingNoLanguage", QStringLiteral("ne nomme aucune langue"),
                                      QStringLiteral("names no language")};
const LocalizedText rankingNoReleaseOfIt{"rankingNoReleaseOfIt",
                                         QStringLiteral("préversion : aucune version publiée"),
                                         QStringLiteral("pre-release: no release of it")};
const LocalizedText rankingNoRunnableSetup{
    "rankingNoRunnableSetup", QStringLiteral("%1 : aucun setup que le PC puisse lancer"),
    QStringLiteral("%1: no setup of it the PC can run")};
const LocalizedText rankingNoSetup{"rankingNoSetup",
                                   QStringLiteral("Aucun setup de '%1' sur l'index pour %2."),
                                   QStringLiteral("No setup of '%1' on the index for %2.")};
const LocalizedText rankingNoSetupPrefix{"rankingNoSetupPrefix",
                                         QStringLiteral("pas de préfixe Setup_"),
                                         QStringLiteral("no Setup_ prefix")};
const LocalizedText rankingOlder{"rankingOlder", QStringLiteral("version plus ancienne"),
                                 QStringLiteral("older version")};
const LocalizedText rankingOtherLanguage{"rankingOtherLanguage",
                                         QStringLiteral("nomme une autre langue"),
                                         QStringLiteral("names another language")};
const LocalizedText rankingPc{"rankingPc", QStringLiteral("un PC %1 en %2"),
                              QStringLiteral("an %1 PC in %2")};
const LocalizedText rankingPcEnglish{"rankingPcEnglish", QStringLiteral("anglais"),
                                     QStringLiteral("English")};
const LocalizedText rankingPcFrench{"rankingPcFrench", QStringLiteral("français"),
                                    QStringLiteral("French")};
const LocalizedText rankingPerUser{"rankingPerUser", QStringLiteral("setup par utilisateur"),
                                   QStringLiteral("per-user setup")};
const LocalizedText rankingPreRelease{"rankingPreRelease", QStringLiteral("préversion"),
                                      QStringLiteral("pre-release")};
const LocalizedText rankingShorterName{"rankingShorterName", QStringLiteral("nom plus court"),
                                       QStringLiteral("shorter name")};
const LocalizedText rankingUnreadableVersion{"rankingUnreadableVersion",
                                             QStringLiteral("version illisible"),
                                             QStringLiteral("version cannot be read")};
const LocalizedText rankingUnversioned{
    "rankingUnversioned",
    QStringLiteral("'%1' est le fichier de ce chemin exact ([unversioned]) : %2"),
    QStringLiteral("'%1' is the file of exactly that path ([unversioned]): %2")};
const LocalizedText readingIndex{"readingIndex",
                                 QStringLiteral("Lecture de l'index… pages lues : %1"),
                                 QStringLiteral("Reading the index… pages read: %1")};
const LocalizedText receivedPartOfFile{"receivedPartOfFile",
                                       QStringLiteral("%1 octets reçus sur %2 (%3)"),
                                       QStringLiteral("Received %1 of %2 bytes (%3)")};
const LocalizedText refreshSoftwareList{"refreshSoftwareList",
                                        QStringLiteral("Rafraîchir la liste des logiciels"),
                                        QStringLiteral("Refresh the software list")};
const LocalizedText resumedOtherLength{
    "resumedOtherLength", QStringLiteral("le même fichier avec une autre longueur (%1 octets)"),
    QStringLiteral("the same file with another length (%1 bytes)")};
const LocalizedText resumedPartAsWhole{
    "resumedPartAsWhole", QStringLiteral("une partie (« %1 ») comme le fichier entier"),
    QStringLiteral("a part of it (\"%1\") as the whole file")};
const LocalizedText resumingTransfer{"resumingTransfer",
                                     QStringLiteral("Connexion perdue, reprise (%1 sur %2)…"),
                                     QStringLiteral("Connection lost, resuming (%1 of %2)…")};
const LocalizedText resumptionRefused{
    "resumptionRefused",
    QStringLiteral("Demandé %1 à partir de l'octet %2 sur %3, le serveur a envoyé %4"),
    QStringLiteral("Asked for %1 from byte %2 of %3, the server sent %4")};
const LocalizedText secureConnectionFailed{"secureConnectionFailed",
                                           QStringLiteral("La connexion sécurisée a échoué : %1"),
                                           QStringLiteral("The secure connection failed: %1")};
const LocalizedText serverNoLongerReached{
    "serverNoLongerReached", QStringLiteral("Le serveur %1 n'a plus pu être joint"),
    QStringLiteral("The server %1 could no longer be reached")};
const LocalizedText serverNotReached{
    "serverNotReached",
    QStringLiteral(
        "Le serveur {} n'a pas pu être joint.\nVérifiez qu'il fonctionne, ou adressez-vous "
        "à son administrateur."),
    QStringLiteral("The server {} could not be reached.\nCheck that it is running, or ask its "
                   "administrator.")};
const LocalizedText serverCompressedFile{
    "serverCompressedFile",
    QStringLiteral("Le serveur a compressé le fichier (%1) alors qu'il lui était demandé de ne pas "
                   "le faire (%2)"),
    QStringLiteral("The server compressed the file (%1) although it was asked not to (%2)")};
const LocalizedText serverSentInstead{"serverSentInstead",
                                      QStringLiteral("Le serveur a envoyé %1 pour %2 (%3)"),
                                      QStringLiteral("The server sent %1 for %2 (%3)")};
const LocalizedText serverStoppedAnsweringAfter{
    "serverStoppedAnsweringAfter", QStringLiteral("Le serveur a cessé de répondre après %1 : %2"),
    QStringLiteral("The server stopped answering after %1: %2")};
const LocalizedText setupDoesNotMatchChecksum{
    "setupDoesNotMatchChecksum",
    QStringLiteral("%1 ne correspond pas à la somme de contrôle de l'index"),
    QStringLiteral("%1 does not match the checksum of the index")};
const LocalizedText setupGivenTwoDigests{
    "setupGivenTwoDigests",
    QStringLiteral("{} : les sommes de contrôle de l'index lui donnent deux empreintes"),
    QStringLiteral("{}: the index's checksums give it two digests")};
const LocalizedText setupNameCannotBeStored{
    "setupNameCannotBeStored",
    QStringLiteral("Le nom d'installeur « %1 » ne peut pas être enregistré : %2"),
    QStringLiteral("The setup name \"%1\" cannot be stored: %2")};
const LocalizedText setupNameEndsWithDot{"setupNameEndsWithDot",
                                         QStringLiteral("il finit par un point ou un blanc"),
                                         QStringLiteral("it ends with a dot or a blank")};
const LocalizedText setupNameHoldsCharacter{"setupNameHoldsCharacter",
                                            QStringLiteral("il contient le caractère « %1 »"),
                                            QStringLiteral("it holds the character \"%1\"")};
const LocalizedText setupNameHoldsControl{"setupNameHoldsControl",
                                          QStringLiteral("il contient un caractère de contrôle"),
                                          QStringLiteral("it holds a control character")};
const LocalizedText setupNameIsDevice{"setupNameIsDevice",
                                      QStringLiteral("c'est un nom de périphérique sous Windows"),
                                      QStringLiteral("it is a device name on Windows")};
const LocalizedText setupNameIsNoFileName{"setupNameIsNoFileName",
                                          QStringLiteral("ce n'est pas un nom de fichier"),
                                          QStringLiteral("it is no file name")};
const LocalizedText setupNameTaken{
    "setupNameTaken", QStringLiteral("l'installeur de %1 est enregistré sous le même nom"),
    QStringLiteral("the setup of %1 is stored under the same name")};
const LocalizedText setupNotInSignedChecksums{
    "setupNotInSignedChecksums",
    QStringLiteral("{} n'est pas dans les sommes de contrôle signées de l'index"),
    QStringLiteral("{} is not listed in the index's signed checksums")};
const LocalizedText setupsLeftOut{
    "setupsLeftOut",
    QStringLiteral("Les installeurs qui n'étaient pas encore téléchargés ne l'ont pas été."),
    QStringLiteral("The setups that were not downloaded yet were left out.")};
const LocalizedText signatureFileMalformed{"signatureFileMalformed",
                                           QStringLiteral("le fichier de signature est mal formé"),
                                           QStringLiteral("the signature file is malformed")};
const LocalizedText signatureForAnotherFile{
    "signatureForAnotherFile",
    QStringLiteral("elle n'est pas pour %1 (son commentaire de confiance ne nomme pas file:%1)"),
    QStringLiteral("it is not for %1 (its trusted comment names no file:%1)")};
const LocalizedText signatureGlobalMalformed{"signatureGlobalMalformed",
                                             QStringLiteral("la signature globale est mal formée"),
                                             QStringLiteral("malformed global signature")};
const LocalizedText signatureKeyMalformed{"signatureKeyMalformed",
                                          QStringLiteral("la clé publique est mal formée"),
                                          QStringLiteral("malformed public key")};
const LocalizedText signatureKeyNotEd25519{
    "signatureKeyNotEd25519", QStringLiteral("la clé publique n'est pas une clé Ed25519"),
    QStringLiteral("the public key is not an Ed25519 key")};
const LocalizedText signatureLibraryCannotStart{
    "signatureLibraryCannotStart",
    QStringLiteral("la bibliothèque de cryptographie ne peut pas démarrer"),
    QStringLiteral("the cryptography library cannot start")};
const LocalizedText signatureMadeWithAnotherKey{
    "signatureMadeWithAnotherKey", QStringLiteral("elle a été faite avec une autre clé"),
    QStringLiteral("it was made with another key")};
const LocalizedText signatureMalformed{"signatureMalformed",
                                       QStringLiteral("la signature est mal formée"),
                                       QStringLiteral("malformed signature")};
const LocalizedText signatureNoPublicKey{
    "signatureNoPublicKey", QStringLiteral("aucune clé publique n'est configurée pour la vérifier"),
    QStringLiteral("no public key is configured to check it")};
const LocalizedText signatureNotMatched{
    "signatureNotMatched", QStringLiteral("le fichier ne correspond pas à sa signature"),
    QStringLiteral("the file does not match its signature")};
const LocalizedText signatureOfFileInvalid{"signatureOfFileInvalid",
                                           QStringLiteral("La signature de %1 n'est pas valide : "),
                                           QStringLiteral("The signature of %1 is not valid: ")};
const LocalizedText signatureOfSetupInvalid{
    "signatureOfSetupInvalid", QStringLiteral("La signature de l'installeur n'est pas valide : "),
    QStringLiteral("The setup's signature is not valid: ")};
const LocalizedText signatureTrustedCommentNotMatched{
    "signatureTrustedCommentNotMatched",
    QStringLiteral("le commentaire de confiance ne correspond pas à sa signature"),
    QStringLiteral("the trusted comment does not match its signature")};
const LocalizedText signatureUnknownAlgorithm{"signatureUnknownAlgorithm",
                                              QStringLiteral("algorithme de signature inconnu"),
                                              QStringLiteral("unknown signature algorithm")};
const LocalizedText sizeInBytes{"sizeInBytes", QStringLiteral("%1 octets"),
                                QStringLiteral("%1 bytes")};
const LocalizedText sizeInKib{"sizeInKib", QStringLiteral("%1 Kio"), QStringLiteral("%1 KiB")};
const LocalizedText sizeInMib{"sizeInMib", QStringLiteral("%1 Mio"), QStringLiteral("%1 MiB")};
const LocalizedText statusNotWholeFile{
    "statusNotWholeFile", QStringLiteral("Le statut HTTP %1 n'est pas le fichier entier"),
    QStringLiteral("HTTP status %1 is not the whole file")};
const LocalizedText tooManyRedirects{"tooManyRedirects",
                                     QStringLiteral("Trop de redirections (%1 vers %2)"),
                                     QStringLiteral("Too many redirects (%1 to %2)")};
const LocalizedText tooltipIncludedIntoSelectedPack{
    "tooltipIncludedIntoSelectedPack",
    QStringLiteral(
        "Ce logiciel est inclus dans un pack que vous avez sélectionné. Il sera téléchargé."),
    QStringLiteral("This software is included into a pack you selected. It will be downloaded.")};
const LocalizedText tooltipInstalled{"tooltipInstalled", QStringLiteral("installé sur ce PC"),
                                     QStringLiteral("installed on this PC")};
const LocalizedText tooltipInstalledVersion{
    "tooltipInstalledVersion", QStringLiteral("installé : %1"), QStringLiteral("installed: %1")};
const LocalizedText tooltipManuallyUnselected{
    "tooltipManuallyUnselected",
    QStringLiteral("Ce logiciel a été déselectionné manuellement et ne sera donc pas téléchargé "
                   "(même s'il fait partie d'un pack sélectionné)."),
    QStringLiteral("This software has been unselected manually. It will not be downloaded (even if "
                   "it is part of a selected pack).")};
const LocalizedText tooltipNotFoundInIndex{
    "tooltipNotFoundInIndex",
    QStringLiteral(
        "Ce logiciel n'a pas été trouvé dans l'index et ne pourra donc pas être téléchargé."),
    QStringLiteral("This software has not been found in index and thus will not be downloaded.")};
const LocalizedText tooltipNotOffered{
    "tooltipNotOffered",
    QStringLiteral("L'index contient un installeur de ce logiciel mais ne le propose pas : {}. Il "
                   "ne sera donc pas téléchargé."),
    QStringLiteral("The index holds a setup of this software but does not offer it: {}. It will "
                   "not be downloaded.")};
const LocalizedText tooltipSelectedManually{
    "tooltipSelectedManually",
    QStringLiteral("Ce logiciel a été sélectionné manuellement et sera téléchargé."),
    QStringLiteral("This software is manually selected et will be downloaded.")};
const LocalizedText tooltipSoftwareNotSelected{
    "tooltipSoftwareNotSelected",
    QStringLiteral("Ce logiciel ne fait partie d'un pack sélectionné, vous pouvez le sélectionner "
                   "pour le télécharger."),
    QStringLiteral(
        "This software is not part of a selected pack, you can select it to download it.")};
const LocalizedText tooltipTriedAgain{
    "tooltipTriedAgain",
    QStringLiteral("Il est sélectionné : le prochain téléchargement le réessaiera."),
    QStringLiteral("It is selected: the next download will try it again.")};
const LocalizedText transferBrokeOffAfter{
    "transferBrokeOffAfter", QStringLiteral("Le transfert s'est interrompu après %1 : %2"),
    QStringLiteral("The transfer broke off after %1: %2")};
const LocalizedText tryCliHelp{"tryCliHelp", QStringLiteral("Essayez 'torvane-cli --help'."),
                               QStringLiteral("Try 'torvane-cli --help'.")};
const LocalizedText tryWindowHelp{"tryWindowHelp", QStringLiteral("Essayez 'torvane --help'."),
                                  QStringLiteral("Try 'torvane --help'.")};
const LocalizedText unexpectedArgument{"unexpectedArgument",
                                       QStringLiteral("argument inattendu '%1'"),
                                       QStringLiteral("unexpected argument '%1'")};
const LocalizedText updateFailed{"updateFailed", QStringLiteral("La mise à jour a échoué"),
                                 QStringLiteral("The update failed")};
const LocalizedText updateInProgress{"updateInProgress", QStringLiteral("Mise à jour en cours..."),
                                     QStringLiteral("Update in progress...")};
const LocalizedText warningClose{
    "warningClose",
    QStringLiteral(
        "Cliquez sur OK pour installer la nouvelle version, attention cela va fermer le Torvane."),
    QStringLiteral("Click on OK to install the new version, warning this will close Torvane.")};
const LocalizedText warningCloseDuringDownloads{
    "warningCloseDuringDownloads",
    QStringLiteral("Des téléchargements sont en cours. Cliquez sur OK pour les arrêter et fermer "
                   "Torvane."),
    QStringLiteral("Downloads are under way. Click on OK to stop them and close Torvane.")};

const LocalizedText windowHelp{
    "windowHelp",
    QStringLiteral(
        "Usage : torvane [options]\n"
        "\n"
        "Télécharge les setups des logiciels d'un site d'index, prêts à être installés.\n"
        "\n"
        "Options :\n"
        "  --index-link URL  Adresse du site de l'index (par défaut : %1).\n"
        "  --index-key KEY   Clé publique minisign (la dernière ligne de son fichier .pub) avec\n"
        "                    laquelle le Resources/SHA256SUMS de l'index doit être signé ; chaque\n"
        "                    setup doit alors y être listé (par défaut : celle de la build, %2).\n"
        "  --ca-file FILE    Fait aussi confiance aux autorités de certification de ce fichier "
        "(PEM\n"
        "                    ou DER), comme l'autorité propre d'une entreprise qui signe ses\n"
        "                    serveurs ou son proxy.\n"
        "  -h, --help        Affiche cette aide.\n"
        "  -v, --version     Affiche la version.\n"
        "\n"
        "Sans fenêtre, utilisez torvane-cli.\n"),
    QStringLiteral(
        "Usage: torvane [options]\n"
        "\n"
        "Downloads the setups of the software of an index website, ready to be installed.\n"
        "\n"
        "Options:\n"
        "  --index-link URL  Address of the index website (default: %1).\n"
        "  --index-key KEY   minisign public key (the last line of its .pub file) the index's\n"
        "                    Resources/SHA256SUMS must be signed with; every setup must then be\n"
        "                    listed in it (default: the build's, %2).\n"
        "  --ca-file FILE    Also trust the certificate authorities of this file (PEM or DER), as\n"
        "                    a company's own authority that signs its servers or its proxy.\n"
        "  -h, --help        Show this help.\n"
        "  -v, --version     Show the version.\n"
        "\n"
        "Without a window, use torvane-cli.\n")};
const std::vector<const LocalizedText*>& all() {
    static const std::vector<const LocalizedText*> texts{
        &aWebPage,
        &about,
        &answerAnnouncesTwoLengths,
        &answerHasNoValidStatus,
        &answerHeadHoldsControl,
        &answerHeadMalformedField,
        &answerHeadTooLong,
        &answerIsBinary,
        &answerIsNotHttp,
        &answerIsNotValidText,
        &answerLengthNotANumber,
        &answerMalformedChunk,
        &answerSwitchedProtocols,
        &answerTooLarge,
        &answerTooLate,
        &answerTrailerTooLong,
        &answerUnknownTransferCoding,
        &caFileCannotBeRead,
        &caFileHoldsNoCertificate,
        &caFileNeedsFile,
        &cancel,
        &cancelDownloads,
        &cancelledByUser,
        &cannotCreateFile,
        &cannotCreateFolderIn,
        &cannotLock,
        &cannotOpenFile,
        &cannotReadFile,
        &cannotStart,
        &cannotWriteFile,
        &certificateAuthorityNotTrusted,
        &certificateOfProxyNotTrusted,
        &certificateVariableHoldsNone,
        &changeDownloadFolder,
        &changeIndexLink,
        &checksumsFilesListed,
        &checksumsHashing,
        &checksumsNotAFolder,
        &checksumsNotSigned,
        &checksumsUnreadable,
        &checksumsUnwritable,
        &chooseAnotherFolder,
        &cliArchitectureUnknown,
        &cliChecksumsNeedsFolder,
        &cliCommandNeeded,
        &cliDidYouMean,
        &cliHelp,
        &cliHelpArch,
        &cliHelpCaFile,
        &cliHelpCatalogue,
        &cliHelpCatalogueJson,
        &cliHelpCatalogueWhy,
        &cliHelpChecksums,
        &cliHelpChecksumsFolder,
        &cliHelpDownload,
        &cliHelpDownloadJson,
        &cliHelpDownloadPack,
        &cliHelpDownloadSelect,
        &cliHelpDownloadSkipExisting,
        &cliHelpDownloadTo,
        &cliHelpDownloadUnselect,
        &cliHelpIndexKey,
        &cliHelpIndexLink,
        &cliHelpUpdate,
        &cliHelpUpdateCheck,
        &cliToNeedsFolder,
        &cliUnknownCommand,
        &cliUnknownSoftware,
        &cliUpToDate,
        &cliUpdateAvailable,
        &cliUpdateStarted,
        &cliWarning,
        &cliWhyNotWithJson,
        &close,
        &colon,
        &commandEndedWithStatus,
        &connectionClosedAfter,
        &connectionClosedBeforeAnswer,
        &connectionClosedBeforeLastChunk,
        &connectionClosedInHead,
        &connectionClosedPartWay,
        &connectionLost,
        &connectionLostWhileReceiving,
        &connectionTimedOut,
        &downloadAfterRefresh,
        &downloadAllSelectedSetups,
        &downloadCancelled,
        &downloadCancelledSelectFolder,
        &downloadCancelledSoftwares,
        &downloadEnd,
        &downloadFailedBecause,
        &downloadFailure,
        &downloadFolderUnusable,
        &downloadSuccess,
        &downloadsStopped,
        &error,
        &errorWhileDownloadFolderCreation,
        &errorWhileDownloadingSoftware,
        &errorWhileDownloadingSoftwares,
        &errorWhileInstallationCopy,
        &errorWhileInstallationStart,
        &errorWhileRefreshing,
        &fileNotBeginningAsItsKind,
        &fileServedAsPage,
        &folderHasNoSpace,
        &folderHoldsNoSetup,
        &folderIsMissing,
        &folderIsNotAFolder,
        &folderIsReadOnly,
        &httpStatus,
        &httpStatusThroughProxy,
        &indexChecksums,
        &indexChecksumsLinesNameNoFile,
        &indexChecksumsListNothing,
        &indexChecksumsNameNoSetup,
        &indexChecksumsNoLineRead,
        &indexChecksumsTooLarge,
        &indexCouldNotBeRead,
        &indexHasNoChecksums,
        &indexKeyNone,
        &indexKeyNotMinisign,
        &indexKeySet,
        &indexLinkHoldsCredentials,
        &indexLinkHoldsQuery,
        &indexLinkNotHttp,
        &indexLinkNotValid,
        &indexLinkSelection,
        &indexWebsite,
        &indexWebsiteDetailed,
        &insecureRedirect,
        &installAllAlreadyInstalled,
        &installAllCannotStart,
        &installAllExecutable,
        &installAllExitCode,
        &installAllFailed,
        &installAllHelp,
        &installAllHelpJson,
        &installAllHelpReinstall,
        &installAllHelpReport,
        &installAllHelpTimeLimit,
        &installAllHelpTo,
        &installAllHelpWait,
        &installAllInstalled,
        &installAllJsonNeedsWait,
        &installAllMeaningAnother,
        &installAllMeaningCancelled,
        &installAllMeaningFailed,
        &installAllMeaningNewer,
        &installAllNeedsFolder,
        &installAllNoFolder,
        &installAllNoSetup,
        &installAllNotListed,
        &installAllNotStarted,
        &installAllNotStartedBecause,
        &installAllRestartNeeded,
        &installAllSkipped,
        &installAllSkippedFor,
        &installAllTimeLimitNotSeconds,
        &installAllTimeLimitReached,
        &installAllToldNothing,
        &installsFrom,
        &invalidAddress,
        &linkHoldsCredentials,
        &linkIsNotValid,
        &linkShouldStartWithHTTP,
        &newUpdateAvailable,
        &noAnswer,
        &noDownloadFolderChosen,
        &noNewUpdateAvailable,
        &noSoftwareMatches,
        &notAnHttpAddress,
        &notFoundOnIndex,
        &notOffered,
        &nothingSelected,
        &nowhereToBeFound,
        &operationCancelled,
        &packsFileMarkBeyondHeader,
        &packsFileTooManyColumns,
        &packsFileTooManyLines,
        &pcNotConnectedToInternet,
        &proxyAnswered,
        &proxyAnsweredPage,
        &proxyAsksForCredentials,
        &proxyBrokeOff,
        &proxyCredentialsNotEncoded,
        &proxyNotFound,
        &proxyOfUnknownKind,
        &proxyOverTlsFailed,
        &proxyOverTlsForHttps,
        &proxyRefused,
        &proxyRefusesCredentials,
        &proxySilent,
        &proxySpeaksSocks4,
        &proxyWantsOtherAuthentication,
        &ranking32Bit,
        &ranking64Bit,
        &rankingAfterByName,
        &rankingBestFirst,
        &rankingCannotRun,
        &rankingForArm,
        &rankingNoArchitecture,
        &rankingNoLanguage,
        &rankingNoReleaseOfIt,
        &rankingNoRunnableSetup,
        &rankingNoSetup,
        &rankingNoSetupPrefix,
        &rankingOlder,
        &rankingOtherLanguage,
        &rankingPc,
        &rankingPcEnglish,
        &rankingPcFrench,
        &rankingPerUser,
        &rankingPreRelease,
        &rankingShorterName,
        &rankingUnreadableVersion,
        &rankingUnversioned,
        &readingIndex,
        &receivedPartOfFile,
        &refreshSoftwareList,
        &resumedOtherLength,
        &resumedPartAsWhole,
        &resumingTransfer,
        &resumptionRefused,
        &secureConnectionFailed,
        &serverNoLongerReached,
        &serverNotReached,
        &serverCompressedFile,
        &serverSentInstead,
        &serverStoppedAnsweringAfter,
        &setupDoesNotMatchChecksum,
        &setupGivenTwoDigests,
        &setupNameCannotBeStored,
        &setupNameEndsWithDot,
        &setupNameHoldsCharacter,
        &setupNameHoldsControl,
        &setupNameIsDevice,
        &setupNameIsNoFileName,
        &setupNameTaken,
        &setupNotInSignedChecksums,
        &setupsLeftOut,
        &signatureFileMalformed,
        &signatureForAnotherFile,
        &signatureGlobalMalformed,
        &signatureKeyMalformed,
        &signatureKeyNotEd25519,
        &signatureLibraryCannotStart,
        &signatureMadeWithAnotherKey,
        &signatureMalformed,
        &signatureNoPublicKey,
        &signatureNotMatched,
        &signatureOfFileInvalid,
        &signatureOfSetupInvalid,
        &signatureTrustedCommentNotMatched,
        &signatureUnknownAlgorithm,
        &sizeInBytes,
        &sizeInKib,
        &sizeInMib,
        &statusNotWholeFile,
        &tooManyRedirects,
        &tooltipIncludedIntoSelectedPack,
        &tooltipInstalled,
        &tooltipInstalledVersion,
        &tooltipManuallyUnselected,
        &tooltipNotFoundInIndex,
        &tooltipNotOffered,
        &tooltipSelectedManually,
        &tooltipSoftwareNotSelected,
        &tooltipTriedAgain,
        &transferBrokeOffAfter,
        &tryCliHelp,
        &tryWindowHelp,
        &unexpectedArgument,
        &updateFailed,
        &updateInProgress,
        &warningClose,
        &warningCloseDuringDownloads,
        &windowHelp,
    };
    return texts;
}

} // namespace torvane::texts
