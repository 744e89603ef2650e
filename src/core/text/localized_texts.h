#pragma once

#include "text/localized_text.h"

#include <vector>

// The texts a user reads that differ by language, by key.
namespace torvane::texts {

extern const LocalizedText aWebPage;
extern const LocalizedText about;
extern const LocalizedText answerAnnouncesTwoLengths;
extern const LocalizedText answerHasNoValidStatus;
extern const LocalizedText answerHeadHoldsControl;
extern const LocalizedText answerHeadMalformedField;
extern const LocalizedText answerHeadTooLong;
extern const LocalizedText answerIsBinary;
extern const LocalizedText answerIsNotHttp;
extern const LocalizedText answerIsNotValidText;
extern const LocalizedText answerLengthNotANumber;
extern const LocalizedText answerMalformedChunk;
extern const LocalizedText answerSwitchedProtocols;
extern const LocalizedText answerTooLarge;
extern const LocalizedText answerTooLate;
extern const LocalizedText answerTrailerTooLong;
extern const LocalizedText answerUnknownTransferCoding;
// "%1" is the file, "%2" the system's reason.
extern const LocalizedText caFileCannotBeRead;
extern const LocalizedText caFileHoldsNoCertificate;
extern const LocalizedText caFileNeedsFile;
extern const LocalizedText cancel;
extern const LocalizedText cancelDownloads;
extern const LocalizedText cancelledByUser;
extern const LocalizedText cannotCreateFile;
extern const LocalizedText cannotCreateFolderIn;
extern const LocalizedText cannotLock;
extern const LocalizedText cannotOpenFile;
extern const LocalizedText cannotReadFile;
extern const LocalizedText cannotStart;
extern const LocalizedText cannotWriteFile;
// "%1" is the server's name, "%2" what TLS found.
extern const LocalizedText certificateAuthorityNotTrusted;
// The same for a proxy spoken to over TLS, "%1" its host and port.
extern const LocalizedText certificateOfProxyNotTrusted;
// "%1" is the environment variable, "%2" the file or folder it names.
extern const LocalizedText certificateVariableHoldsNone;
extern const LocalizedText changeDownloadFolder;
extern const LocalizedText changeIndexLink;
extern const LocalizedText checksumsFilesListed;
// "%1" and "%2" count the files, "%3" is the file's path.
extern const LocalizedText checksumsHashing;
extern const LocalizedText checksumsNotAFolder;
extern const LocalizedText checksumsNotSigned;
extern const LocalizedText checksumsUnreadable;
extern const LocalizedText checksumsUnwritable;
extern const LocalizedText chooseAnotherFolder;
extern const LocalizedText cliArchitectureUnknown;
extern const LocalizedText cliChecksumsNeedsFolder;
extern const LocalizedText cliCommandNeeded;
extern const LocalizedText cliDidYouMean;
extern const LocalizedText cliHelp;
// "%1" is this PC's architecture.
extern const LocalizedText cliHelpArch;
extern const LocalizedText cliHelpCaFile;
extern const LocalizedText cliHelpCatalogue;
extern const LocalizedText cliHelpCatalogueJson;
extern const LocalizedText cliHelpCatalogueWhy;
extern const LocalizedText cliHelpChecksums;
extern const LocalizedText cliHelpChecksumsFolder;
extern const LocalizedText cliHelpDownload;
extern const LocalizedText cliHelpDownloadJson;
extern const LocalizedText cliHelpDownloadPack;
extern const LocalizedText cliHelpDownloadSelect;
extern const LocalizedText cliHelpDownloadSkipExisting;
extern const LocalizedText cliHelpDownloadTo;
extern const LocalizedText cliHelpDownloadUnselect;
// "%1" is empty when the build has a key, else ", none" in the language.
extern const LocalizedText cliHelpIndexKey;
extern const LocalizedText cliHelpIndexLink;
extern const LocalizedText cliHelpUpdate;
extern const LocalizedText cliHelpUpdateCheck;
extern const LocalizedText cliToNeedsFolder;
extern const LocalizedText cliUnknownCommand;
extern const LocalizedText cliUnknownSoftware;
extern const LocalizedText cliUpToDate;
extern const LocalizedText cliUpdateAvailable;
extern const LocalizedText cliUpdateStarted;
extern const LocalizedText cliWarning;
extern const LocalizedText cliWhyNotWithJson;
extern const LocalizedText close;
extern const LocalizedText colon;
extern const LocalizedText commandEndedWithStatus;
extern const LocalizedText connectionClosedAfter;
extern const LocalizedText connectionClosedBeforeAnswer;
extern const LocalizedText connectionClosedBeforeLastChunk;
extern const LocalizedText connectionClosedInHead;
extern const LocalizedText connectionClosedPartWay;
extern const LocalizedText connectionLost;
extern const LocalizedText connectionLostWhileReceiving;
extern const LocalizedText connectionTimedOut;
extern const LocalizedText downloadAfterRefresh;
extern const LocalizedText downloadAllSelectedSetups;
extern const LocalizedText downloadCancelled;
extern const LocalizedText downloadCancelledSelectFolder;
extern const LocalizedText downloadCancelledSoftwares;
extern const LocalizedText downloadEnd;
extern const LocalizedText downloadFailedBecause;
extern const LocalizedText downloadFailure;
extern const LocalizedText downloadFolderUnusable;
extern const LocalizedText downloadSuccess;
extern const LocalizedText downloadsStopped;
extern const LocalizedText error;
extern const LocalizedText errorWhileDownloadFolderCreation;
extern const LocalizedText errorWhileDownloadingSoftware;
extern const LocalizedText errorWhileDownloadingSoftwares;
extern const LocalizedText errorWhileInstallationCopy;
extern const LocalizedText errorWhileInstallationStart;
extern const LocalizedText errorWhileRefreshing;
extern const LocalizedText fileNotBeginningAsItsKind;
// "%1" is the file's address.
extern const LocalizedText fileServedAsPage;
extern const LocalizedText folderHasNoSpace;
extern const LocalizedText folderHoldsNoSetup;
extern const LocalizedText folderIsMissing;
extern const LocalizedText folderIsNotAFolder;
extern const LocalizedText folderIsReadOnly;
extern const LocalizedText httpStatus;
// "%3" is the host and port of the proxy the answer came through.
extern const LocalizedText httpStatusThroughProxy;
extern const LocalizedText indexChecksums;
// "%1" is the checksums file, "%2" the numbers of its lines.
extern const LocalizedText indexChecksumsLinesNameNoFile;
// "%1" is the checksums file.
extern const LocalizedText indexChecksumsListNothing;
extern const LocalizedText indexChecksumsNameNoSetup;
extern const LocalizedText indexChecksumsNoLineRead;
extern const LocalizedText indexChecksumsTooLarge;
extern const LocalizedText indexCouldNotBeRead;
extern const LocalizedText indexHasNoChecksums;
extern const LocalizedText indexKeyNone;
extern const LocalizedText indexKeyNotMinisign;
extern const LocalizedText indexKeySet;
// "%1" is the link as shown, quoted and without its credentials.
extern const LocalizedText indexLinkHoldsCredentials;
extern const LocalizedText indexLinkHoldsQuery;
extern const LocalizedText indexLinkNotHttp;
extern const LocalizedText indexLinkNotValid;
extern const LocalizedText indexLinkSelection;
extern const LocalizedText indexWebsite;
extern const LocalizedText indexWebsiteDetailed;
extern const LocalizedText insecureRedirect;
extern const LocalizedText installAllAlreadyInstalled;
extern const LocalizedText installAllCannotStart;
extern const LocalizedText installAllExecutable;
extern const LocalizedText installAllExitCode;
extern const LocalizedText installAllFailed;
extern const LocalizedText installAllHelp;
extern const LocalizedText installAllHelpJson;
extern const LocalizedText installAllHelpReinstall;
extern const LocalizedText installAllHelpReport;
extern const LocalizedText installAllHelpTimeLimit;
extern const LocalizedText installAllHelpTo;
extern const LocalizedText installAllHelpWait;
extern const LocalizedText installAllInstalled;
extern const LocalizedText installAllJsonNeedsWait;
extern const LocalizedText installAllMeaningAnother;
extern const LocalizedText installAllMeaningCancelled;
extern const LocalizedText installAllMeaningFailed;
extern const LocalizedText installAllMeaningNewer;
extern const LocalizedText installAllNeedsFolder;
extern const LocalizedText installAllNoFolder;
extern const LocalizedText installAllNoSetup;
extern const LocalizedText installAllNotListed;
extern const LocalizedText installAllNotStarted;
extern const LocalizedText installAllNotStartedBecause;
extern const LocalizedText installAllRestartNeeded;
extern const LocalizedText installAllSkipped;
extern const LocalizedText installAllSkippedFor;
extern const LocalizedText installAllTimeLimitNotSeconds;
extern const LocalizedText installAllTimeLimitReached;
extern const LocalizedText installAllToldNothing;
extern const LocalizedText installsFrom;
extern const LocalizedText invalidAddress;
extern const LocalizedText linkHoldsCredentials;
extern const LocalizedText linkIsNotValid;
extern const LocalizedText linkShouldStartWithHTTP;
extern const LocalizedText newUpdateAvailable;
extern const LocalizedText noAnswer;
extern const LocalizedText noDownloadFolderChosen;
extern const LocalizedText noNewUpdateAvailable;
extern const LocalizedText noSoftwareMatches;
extern const LocalizedText notAnHttpAddress;
extern const LocalizedText notFoundOnIndex;
extern const LocalizedText notOffered;
extern const LocalizedText nothingSelected;
extern const LocalizedText nowhereToBeFound;
extern const LocalizedText operationCancelled;
extern const LocalizedText packsFileMarkBeyondHeader;
extern const LocalizedText packsFileTooManyColumns;
extern const LocalizedText packsFileTooManyLines;
extern const LocalizedText pcNotConnectedToInternet;
// A proxy between the PC and the index failed; "%1" is its host and port.
// "%2": the status and reason it answered.
extern const LocalizedText proxyAnswered;
extern const LocalizedText proxyAnsweredPage;
extern const LocalizedText proxyAsksForCredentials;
extern const LocalizedText proxyBrokeOff;
// A proxy named that Torvane refuses: "%1" is the proxy as written, "%2" what names it.
extern const LocalizedText proxyCredentialsNotEncoded;
// A proxy that failed, as proxyAnswered.
extern const LocalizedText proxyNotFound;
// A proxy named that Torvane refuses, as proxyCredentialsNotEncoded.
extern const LocalizedText proxyOfUnknownKind;
// "%1": its host and port, "%2" what TLS found.
extern const LocalizedText proxyOverTlsFailed;
// A proxy named that Torvane refuses, as proxyCredentialsNotEncoded.
extern const LocalizedText proxyOverTlsForHttps;
extern const LocalizedText proxyRefused;
extern const LocalizedText proxyRefusesCredentials;
extern const LocalizedText proxySilent;
extern const LocalizedText proxySpeaksSocks4;
// A proxy that failed, as proxyAnswered: "%2" the ways it asks for credentials by.
extern const LocalizedText proxyWantsOtherAuthentication;
extern const LocalizedText ranking32Bit;
extern const LocalizedText ranking64Bit;
extern const LocalizedText rankingAfterByName;
// "%1" is the software, "%2" rankingPc.
extern const LocalizedText rankingBestFirst;
extern const LocalizedText rankingCannotRun;
extern const LocalizedText rankingForArm;
extern const LocalizedText rankingNoArchitecture;
extern const LocalizedText rankingNoLanguage;
extern const LocalizedText rankingNoReleaseOfIt;
// "%1" is why the best setup yields to none the PC can run.
extern const LocalizedText rankingNoRunnableSetup;
extern const LocalizedText rankingNoSetup;
extern const LocalizedText rankingNoSetupPrefix;
extern const LocalizedText rankingOlder;
extern const LocalizedText rankingOtherLanguage;
// "%1" is the architecture, "%2" rankingPcEnglish or rankingPcFrench.
extern const LocalizedText rankingPc;
extern const LocalizedText rankingPcEnglish;
extern const LocalizedText rankingPcFrench;
extern const LocalizedText rankingPerUser;
extern const LocalizedText rankingPreRelease;
extern const LocalizedText rankingShorterName;
extern const LocalizedText rankingUnreadableVersion;
extern const LocalizedText rankingUnversioned;
extern const LocalizedText readingIndex;
extern const LocalizedText receivedPartOfFile;
extern const LocalizedText refreshSoftwareList;
extern const LocalizedText resumedOtherLength;
extern const LocalizedText resumedPartAsWhole;
extern const LocalizedText resumingTransfer;
extern const LocalizedText resumptionRefused;
extern const LocalizedText secureConnectionFailed;
// "%1" is the server's name.
extern const LocalizedText serverNoLongerReached;
extern const LocalizedText serverNotReached;
// "%1" is the coding the server named, "%2" the file's address.
extern const LocalizedText serverCompressedFile;
// "%1" is the setup's address.
extern const LocalizedText serverSentInstead;
// "%1" is the size received (sizeIn...), "%2" the connection's failure.
extern const LocalizedText serverStoppedAnsweringAfter;
extern const LocalizedText setupDoesNotMatchChecksum;
// "{}" is the setup's path on the index.
extern const LocalizedText setupGivenTwoDigests;
extern const LocalizedText setupNameCannotBeStored;
extern const LocalizedText setupNameEndsWithDot;
extern const LocalizedText setupNameHoldsCharacter;
extern const LocalizedText setupNameHoldsControl;
extern const LocalizedText setupNameIsDevice;
extern const LocalizedText setupNameIsNoFileName;
extern const LocalizedText setupNameTaken;
// "{}" is the setup's path on the index.
extern const LocalizedText setupNotInSignedChecksums;
extern const LocalizedText setupsLeftOut;
extern const LocalizedText signatureFileMalformed;
extern const LocalizedText signatureForAnotherFile;
extern const LocalizedText signatureGlobalMalformed;
extern const LocalizedText signatureKeyMalformed;
extern const LocalizedText signatureKeyNotEd25519;
extern const LocalizedText signatureLibraryCannotStart;
extern const LocalizedText signatureMadeWithAnotherKey;
extern const LocalizedText signatureMalformed;
extern const LocalizedText signatureNoPublicKey;
extern const LocalizedText signatureNotMatched;
extern const LocalizedText signatureOfFileInvalid;
extern const LocalizedText signatureOfSetupInvalid;
extern const LocalizedText signatureTrustedCommentNotMatched;
extern const LocalizedText signatureUnknownAlgorithm;
extern const LocalizedText sizeInBytes;
extern const LocalizedText sizeInKib;
extern const LocalizedText sizeInMib;
extern const LocalizedText statusNotWholeFile;
extern const LocalizedText tooManyRedirects;
extern const LocalizedText tooltipIncludedIntoSelectedPack;
// What this PC has installed of the software, when Windows gives no version.
extern const LocalizedText tooltipInstalled;
// "%1" is the version this PC has installed.
extern const LocalizedText tooltipInstalledVersion;
extern const LocalizedText tooltipManuallyUnselected;
extern const LocalizedText tooltipNotFoundInIndex;
extern const LocalizedText tooltipNotOffered;
extern const LocalizedText tooltipSelectedManually;
extern const LocalizedText tooltipSoftwareNotSelected;
extern const LocalizedText tooltipTriedAgain;
// "%1" is the size received (sizeIn...), "%2" the connection's failure.
extern const LocalizedText transferBrokeOffAfter;
extern const LocalizedText tryCliHelp;
extern const LocalizedText tryWindowHelp;
extern const LocalizedText unexpectedArgument;
extern const LocalizedText updateFailed;
extern const LocalizedText updateInProgress;
extern const LocalizedText warningClose;
extern const LocalizedText warningCloseDuringDownloads;
// "%1" is the default index link, "%2" indexKeySet or indexKeyNone.
extern const LocalizedText windowHelp;

// Every text, in key order.
const std::vector<const LocalizedText*>& all();

} // namespace torvane::texts
