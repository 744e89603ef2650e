#include "interrupt_watcher.h"

#include <QMetaObject>

#include <atomic>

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
std::atomic<int> g_interrupts{0};

#ifdef Q_OS_WIN
BOOL WINAPI onConsoleControl(DWORD type) {
    if ((type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) ||
        !g_watcher) {
        return FALSE;
    }
    // The second one goes to the default handler, which ends the process.
    if (++g_interrupts > 1) {
        return FALSE;
    }
    // Called on a thread of its own: hand the news to the event loop.
    QMetaObject::invokeMethod(g_watcher, &InterruptWatcher::interrupted, Qt::QueuedConnection);
    return TRUE;
}
#else
constexpr int watchedSignals[] = {SIGINT, SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};

void onInterrupt(int signal) {
    // Only async-signal-safe calls here: the event loop reads the pipe.
    if (++g_interrupts > 1) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}
#endif

} // namespace

InterruptWatcher::InterruptWatcher() {
    g_watcher = this;
    g_interrupts = 0;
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
        for (const int signal : watchedSignals) {
            std::signal(signal, onInterrupt);
        }
    }
#endif
}

InterruptWatcher::~InterruptWatcher() {
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
#else
    for (const int signal : watchedSignals) {
        std::signal(signal, SIG_DFL);
    }
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
#endif
    g_watcher = nullptr;
}

} // namespace torvane::cli
