#include "text/localized_texts.h"

namespace torvane::texts {

const LocalizedText about{"about", QStringLiteral("À propos"), QStringLiteral("About")};
const LocalizedText answerTooLate{"answerTooLate",
                                  QStringLiteral("La réponse de %1 n'est pas arrivée en %2 s"),
                                  QStringLiteral("The answer of %1 did not arrive within %2 s")};
const LocalizedText cancel{"cancel", QStringLiteral("Annuler"), QStringLiteral("Cancel")};
const LocalizedText cancelDownloads{"cancelDownloads",
                                    QStringLiteral("Annuler les téléchargements en cours"),
                                    QStringLiteral("Cancel all downloads")};
const LocalizedText cannotCreateFile{"cannotCreateFile",
                                     QStringLiteral("Impossible de créer %1 : %2"),
                                     QStringLiteral("Cannot create %1: %2")};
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
const LocalizedText changeDownloadFolder{"changeDownloadFolder",
                                         QStringLiteral("Changer le dossier de téléchargement"),
                                         QStringLiteral("Change the download folder")};
const LocalizedText changeIndexLink{"changeIndexLink", QStringLiteral("Changer le lien de l'index"),
                                    QStringLiteral("Change the index link")};
const LocalizedText chooseAnotherFolder{"chooseAnotherFolder",
                                        QStringLiteral("Choisissez un autre dossier."),
                                        QStringLiteral("Choose another folder.")};
const LocalizedText close{"close", QStringLiteral("Fermer"), QStringLiteral("Close")};
const LocalizedText colon{"colon", QStringLiteral(" : "), QStringLiteral(": ")};
const LocalizedText connectionClosedAfter{
    "connectionClosedAfter", QStringLiteral("Connexion fermée après %1 octets sur %2 (%3)"),
    QStringLiteral("Connection closed after %1 of %2 bytes (%3)")};
const LocalizedText connectionLost{"connectionLost", QStringLiteral("La connexion a été perdue."),
                                   QStringLiteral("The connection was lost.")};
const LocalizedText connectionLostWhileReceiving{
    "connectionLostWhileReceiving",
    QStringLiteral("Connexion perdue pendant la réception des données (%1) (%2)"),
    QStringLiteral("Connection lost while receiving data (%1) (%2)")};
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
const LocalizedText folderHasNoSpace{"folderHasNoSpace",
                                     QStringLiteral("Le disque du dossier « {} » est plein."),
                                     QStringLiteral("The disk of the folder '{}' is full.")};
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
const LocalizedText installAllExecutable{"installAllExecutable",
                                         QStringLiteral("Installer tous les exécutables"),
                                         QStringLiteral("Install all the executables")};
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
const LocalizedText noNewUpdateAvailable{"noNewUpdateAvailable",
                                         QStringLiteral("Pas de mise à jour disponible."),
                                         QStringLiteral("No update available.")};
const LocalizedText nowhereToBeFound{"nowhereToBeFound", QStringLiteral("Introuvable"),
                                     QStringLiteral("Nowhere to be found")};
const LocalizedText pcNotConnectedToInternet{
    "pcNotConnectedToInternet",
    QStringLiteral("Le PC ne semble pas être connecté à internet.\nVeuillez vérifier votre "
                   "connexion avant de continuer."),
    QStringLiteral("The PC does not seem to be connected to the internet network.\nPlease check "
                   "your internet connection before continuing.")};
const LocalizedText proxyAnswered{"proxyAnswered", QStringLiteral("Le proxy %1 a répondu %2"),
                                  QStringLiteral("The proxy %1 answered %2")};
const LocalizedText proxyAsksForCredentials{"proxyAsksForCredentials",
                                            QStringLiteral("Le proxy %1 demande des identifiants"),
                                            QStringLiteral("The proxy %1 asks for credentials")};
const LocalizedText proxyBrokeOff{"proxyBrokeOff",
                                  QStringLiteral("Le proxy %1 a interrompu la connexion"),
                                  QStringLiteral("The proxy %1 broke off the connection")};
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
const LocalizedText receivedPartOfFile{"receivedPartOfFile",
                                       QStringLiteral("%1 octets reçus sur %2 (%3)"),
                                       QStringLiteral("Received %1 of %2 bytes (%3)")};
const LocalizedText refreshSoftwareList{"refreshSoftwareList",
                                        QStringLiteral("Rafraîchir la liste des logiciels"),
                                        QStringLiteral("Refresh the software list")};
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
const LocalizedText setupDoesNotMatchChecksum{
    "setupDoesNotMatchChecksum",
    QStringLiteral("%1 ne correspond pas à la somme de contrôle de l'index"),
    QStringLiteral("%1 does not match the checksum of the index")};
const LocalizedText setupNotInSignedChecksums{
    "setupNotInSignedChecksums",
    QStringLiteral("{} n'est pas dans les sommes de contrôle signées de l'index"),
    QStringLiteral("{} is not listed in the index's signed checksums")};
const LocalizedText setupsLeftOut{
    "setupsLeftOut",
    QStringLiteral("Les installeurs qui n'étaient pas encore téléchargés ne l'ont pas été."),
    QStringLiteral("The setups that were not downloaded yet were left out.")};
const LocalizedText tooManyRedirects{"tooManyRedirects",
                                     QStringLiteral("Trop de redirections (%1 vers %2)"),
                                     QStringLiteral("Too many redirects (%1 to %2)")};
const LocalizedText tooltipIncludedIntoSelectedPack{
    "tooltipIncludedIntoSelectedPack",
    QStringLiteral(
        "Ce logiciel est inclus dans un pack que vous avez sélectionné. Il sera téléchargé."),
    QStringLiteral("This software is included into a pack you selected. It will be downloaded.")};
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

const std::vector<const LocalizedText*>& all() {
    static const std::vector<const LocalizedText*> texts{
        &about,
        &answerTooLate,
        &cancel,
        &cancelDownloads,
        &cannotCreateFile,
        &cannotWriteFile,
        &certificateAuthorityNotTrusted,
        &changeDownloadFolder,
        &changeIndexLink,
        &chooseAnotherFolder,
        &close,
        &colon,
        &connectionClosedAfter,
        &connectionLost,
        &connectionLostWhileReceiving,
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
        &folderHasNoSpace,
        &folderIsMissing,
        &folderIsNotAFolder,
        &folderIsReadOnly,
        &httpStatus,
        &indexLinkSelection,
        &indexWebsite,
        &indexWebsiteDetailed,
        &insecureRedirect,
        &installAllExecutable,
        &linkHoldsCredentials,
        &linkIsNotValid,
        &linkShouldStartWithHTTP,
        &newUpdateAvailable,
        &noAnswer,
        &noNewUpdateAvailable,
        &nowhereToBeFound,
        &pcNotConnectedToInternet,
        &proxyAnswered,
        &proxyAsksForCredentials,
        &proxyBrokeOff,
        &proxyNotFound,
        &proxyOfUnknownKind,
        &proxyOverTlsForHttps,
        &proxyRefused,
        &proxyRefusesCredentials,
        &proxySilent,
        &proxySpeaksSocks4,
        &receivedPartOfFile,
        &refreshSoftwareList,
        &serverNotReached,
        &serverCompressedFile,
        &setupDoesNotMatchChecksum,
        &setupNotInSignedChecksums,
        &setupsLeftOut,
        &tooManyRedirects,
        &tooltipIncludedIntoSelectedPack,
        &tooltipManuallyUnselected,
        &tooltipNotFoundInIndex,
        &tooltipSelectedManually,
        &tooltipSoftwareNotSelected,
        &updateFailed,
        &updateInProgress,
        &warningClose,
        &warningCloseDuringDownloads,
    };
    return texts;
}

} // namespace torvane::texts
