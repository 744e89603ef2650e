#include "interrupt_watcher.h"

#include <QMetaObject>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>
#endif

namespace torvane::cli {

namespace {

InterruptWatcher* g_watcher = nullptr;

#ifdef Q_OS_WIN
BOOL WINAPI onConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT || !g_watcher) {
        return FALSE;
    }
    // Called on a thread of its own: hand the news to the event loop.
    QMetaObject::invokeMethod(g_watcher, &InterruptWatcher::interrupted, Qt::QueuedConnection);
    return TRUE;
}
#else
int g_pipe[2] = {-1, -1};

void onInterrupt(int) {
    // Only async-signal-safe calls here: the event loop reads the pipe.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}
#endif

} // namespace

InterruptWatcher::InterruptWatcher() {
    g_watcher = this;
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
    if (::pipe(g_pipe) == 0) {
        auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char byte = 0;
            [[maybe_unused]] const auto read = ::read(g_pipe[0], &byte, 1);
            Q_EMIT interrupted();
        });
        std::signal(SIGINT, onInterrupt);
    }
#endif
}

InterruptWatcher::~InterruptWatcher() {
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
#else
    std::signal(SIGINT, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
#endif
    g_watcher = nullptr;
}

} // namespace torvane::cli
