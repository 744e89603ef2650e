#pragma once

#include "net/http_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace torvane::cli {

struct InstallAllOptions {
    QString indexLink;
    QString folder;
    // Runs the installation here and waits for it, instead of starting it in a window of its own.
    bool wait = false;
    bool json = false;
    // How long a setup is waited for, in seconds; install_all.exe's default when absent.
    std::optional<int> timeLimit;
    // With `wait`, where the JSON result is written as well.
    QString report;
    // Installs every setup, whatever the PC already has of it.
    bool reinstall = false;
};

// Copies the install script, its program and its kit into the folder, then starts it there (0,
// or 1 when it could not be), or with `wait` runs it and prints what became of each setup: 0
// every setup installed, 5 installed but a restart is needed, 1 something failed. A folder that
// does not exist or holds no setup is a usage error (2).
QCoro::Task<int> runInstallAll(HttpClient& network, InstallAllOptions options);

// What --json prints when no setup ran: {"status": N, "error": TEXT, "setups": []}.
void printFailureDocument(int status, const QString& error);

} // namespace torvane::cli
