#include "setup_process.h"

#include <memory>

namespace torvane::install_all {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The job's processes that are still running.
DWORD activeProcesses(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                   sizeof accounting, nullptr)) {
        return 0;
    }
    return accounting.ActiveProcesses;
}

} // namespace

SetupRun runSetup(const std::wstring& application, std::wstring commandLine,
                  std::chrono::seconds timeLimit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    SetupRun run;
    const Handle job(CreateJobObjectW(nullptr, nullptr));
    // The job tells its port when its last process has ended.
    const Handle port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    if (!job || !port) {
        run.startError = GetLastError();
        return run;
    }
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{};
    association.CompletionKey = job.get();
    association.CompletionPort = port.get();
    SetInformationJobObject(job.get(), JobObjectAssociateCompletionPortInformation, &association,
                            sizeof association);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Suspended until it is in the job, so that nothing it starts escapes it.
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup,
                        &process)) {
        run.startError = GetLastError();
        return run;
    }
    const Handle processHandle(process.hProcess);
    const Handle thread(process.hThread);
    if (!AssignProcessToJobObject(job.get(), processHandle.get())) {
        // Waited for alone; its children are then not.
        ResumeThread(thread.get());
        const DWORD waited = WaitForSingleObject(
            processHandle.get(), static_cast<DWORD>(std::chrono::milliseconds(timeLimit).count()));
        DWORD code = 0;
        if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(processHandle.get(), &code)) {
            run.exitCode = code;
        }
        run.duration = Clock::now() - start;
        return run;
    }
    ResumeThread(thread.get());

    const Clock::time_point deadline = start + timeLimit;
    // The port wakes the wait when the job's last process ends; the count of its processes is
    // what is trusted, looked at every second as well.
    while (activeProcesses(job.get()) > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED overlapped = nullptr;
        GetQueuedCompletionStatus(port.get(), &message, &key, &overlapped,
                                  static_cast<DWORD>(std::min<long long>(left.count(), 1000)));
    }
    DWORD code = STILL_ACTIVE;
    if (activeProcesses(job.get()) == 0 && GetExitCodeProcess(processHandle.get(), &code)) {
        run.exitCode = code;
    }
    run.duration = Clock::now() - start;
    return run;
}

} // namespace torvane::install_all
