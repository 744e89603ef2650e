#pragma once

#include "text/localized_text.h"

#include <vector>

// The texts a user reads that differ by language, by key.
namespace torvane::texts {

extern const LocalizedText about;
extern const LocalizedText answerTooLate;
extern const LocalizedText cancel;
extern const LocalizedText cancelDownloads;
extern const LocalizedText cannotCreateFile;
extern const LocalizedText cannotWriteFile;
// "%1" is the server's (or the proxy's) name, "%2" what TLS found.
extern const LocalizedText certificateAuthorityNotTrusted;
extern const LocalizedText changeDownloadFolder;
extern const LocalizedText changeIndexLink;
extern const LocalizedText chooseAnotherFolder;
extern const LocalizedText close;
extern const LocalizedText colon;
extern const LocalizedText connectionClosedAfter;
extern const LocalizedText connectionLost;
extern const LocalizedText connectionLostWhileReceiving;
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
extern const LocalizedText folderHasNoSpace;
extern const LocalizedText folderIsMissing;
extern const LocalizedText folderIsNotAFolder;
extern const LocalizedText folderIsReadOnly;
extern const LocalizedText httpStatus;
extern const LocalizedText indexLinkSelection;
extern const LocalizedText indexWebsite;
extern const LocalizedText indexWebsiteDetailed;
extern const LocalizedText insecureRedirect;
extern const LocalizedText installAllExecutable;
extern const LocalizedText linkHoldsCredentials;
extern const LocalizedText linkIsNotValid;
extern const LocalizedText linkShouldStartWithHTTP;
extern const LocalizedText newUpdateAvailable;
extern const LocalizedText noAnswer;
extern const LocalizedText noNewUpdateAvailable;
extern const LocalizedText nowhereToBeFound;
extern const LocalizedText pcNotConnectedToInternet;
// A proxy between the PC and the index failed; "%1" is its host and port.
// "%2": the status and reason it answered.
extern const LocalizedText proxyAnswered;
extern const LocalizedText proxyAsksForCredentials;
extern const LocalizedText proxyBrokeOff;
extern const LocalizedText proxyNotFound;
// A proxy named that Torvane refuses: "%1" is the proxy as written, "%2" what names it.
extern const LocalizedText proxyOfUnknownKind;
extern const LocalizedText proxyOverTlsForHttps;
extern const LocalizedText proxyRefused;
extern const LocalizedText proxyRefusesCredentials;
extern const LocalizedText proxySilent;
extern const LocalizedText proxySpeaksSocks4;
extern const LocalizedText receivedPartOfFile;
extern const LocalizedText refreshSoftwareList;
extern const LocalizedText serverNotReached;
// "%1" is the coding the server named, "%2" the file's address.
extern const LocalizedText serverCompressedFile;
// "%1" is the setup's address.
extern const LocalizedText setupDoesNotMatchChecksum;
// "{}" is the setup's path on the index.
extern const LocalizedText setupNotInSignedChecksums;
extern const LocalizedText setupsLeftOut;
extern const LocalizedText tooManyRedirects;
extern const LocalizedText tooltipIncludedIntoSelectedPack;
extern const LocalizedText tooltipManuallyUnselected;
extern const LocalizedText tooltipNotFoundInIndex;
extern const LocalizedText tooltipSelectedManually;
extern const LocalizedText tooltipSoftwareNotSelected;
extern const LocalizedText updateFailed;
extern const LocalizedText updateInProgress;
extern const LocalizedText warningClose;
extern const LocalizedText warningCloseDuringDownloads;

// Every text, in key order.
const std::vector<const LocalizedText*>& all();

} // namespace torvane::texts
