#pragma once

#include "state/not_downloaded.h"
#include "text/text.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace torvane {

class SelfUpdateModel;

// How the user left the self-update dialog.
enum class SelfUpdateAnswer {
    Cancelled, // the cancel button
    Dismissed, // a click outside the dialog
    Confirmed, // "Ok", then "Ok" in the confirmation
    Declined,  // "Ok", then the confirmation declined or dismissed
};

// Every dialog the flows show. Each method shows its dialog and finishes when the user has closed
// it. The window implements it with widgets, torvane-cli on the console, tests with a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An alert with "Ok" that only its button closes.
    virtual QCoro::Task<> showSimpleError(Text title, Text text) = 0;
    // A server could not be reached, or the computer seems offline: an icon, `advice` (what the
    // failure means: pcNotConnectedToInternet, or serverNotReached naming the server) and the error
    // line built from `errorMessage`. A click outside closes it.
    virtual QCoro::Task<> showConnectivity(Text title, Text advice, Text errorMessage) = 0;
    // Something the user should know of work done all the same (a catalogue whose checksums check
    // no setup): an alert with "Ok". A click outside closes it.
    virtual QCoro::Task<> showWarning(Text title, Text text) = 0;
    // The refresh failed for another reason: title errorWhileRefreshing, one error line, "Ok". A
    // click outside closes it.
    virtual QCoro::Task<> showRefreshError(QString errorMessage) = 0;
    // What a download batch downloaded, what it could not (each with why) and what the user
    // cancelled.
    virtual QCoro::Task<> showDownloadEnd(QStringList succeeded, NotDownloadedList failed,
                                          QStringList cancelled) = 0;
    // The user's choice of a folder, or nothing.
    virtual QCoro::Task<std::optional<QString>> chooseFolder() = 0;
    // The self-update's progress, until the user leaves it. "Ok" asks confirmClose() first.
    virtual QCoro::Task<SelfUpdateAnswer> showSelfUpdate(SelfUpdateModel& model) = 0;
    // The warning that installing closes Torvane; true for "Ok".
    virtual QCoro::Task<bool> confirmClose() = 0;
    // A new index link typed by the user, from `current` (the link in use), and accepted by
    // indexLinkProblem(), or nothing when cancelled. Only its buttons close it.
    virtual QCoro::Task<std::optional<QString>> chooseIndexLink(QString current) = 0;
    // The application's name, maker and version.
    virtual QCoro::Task<> showAbout() = 0;
};

} // namespace torvane
