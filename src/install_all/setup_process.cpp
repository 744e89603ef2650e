#include "setup_process.h"

#include <algorithm>
#include <memory>

namespace torvane::install_all {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool sameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool startsWithCaseless(std::wstring_view text, std::wstring_view start) {
    return !start.empty() && text.size() >= start.size() &&
           sameText(text.substr(0, start.size()), start);
}

// Paths compared by their long names: the temporary folder may be given by its short one.
std::wstring longPath(const std::wstring& path) {
    std::wstring full(32768, L'\0');
    const DWORD length =
        GetLongPathNameW(path.c_str(), full.data(), static_cast<DWORD>(full.size()));
    if (length == 0 || length >= full.size()) {
        return path;
    }
    full.resize(length);
    return full;
}

// The folders an installer extracts itself into: the user's temporary folder and the system's.
std::vector<std::wstring> temporaryFolders() {
    std::vector<std::wstring> folders;
    std::wstring user(MAX_PATH + 1, L'\0');
    user.resize(GetTempPathW(static_cast<DWORD>(user.size()), user.data()));
    if (!user.empty()) {
        folders.push_back(longPath(user));
    }
    std::wstring windows(MAX_PATH, L'\0');
    windows.resize(GetWindowsDirectoryW(windows.data(), MAX_PATH));
    if (!windows.empty()) {
        folders.push_back(longPath(windows + L"\\Temp\\"));
    }
    return folders;
}

// What a setup hands its work to, rather than a program it starts for the user once it is done.
bool installsFor(const std::wstring& image, const std::wstring& setupName,
                 const std::vector<std::wstring>& temporary) {
    const std::wstring name = fileNameOf(image);
    if (sameText(name, setupName) || sameText(name, L"msiexec.exe")) {
        return true;
    }
    const std::wstring path = longPath(image);
    for (const std::wstring& folder : temporary) {
        if (startsWithCaseless(path, folder)) {
            return true;
        }
    }
    return false;
}

// The image paths of the job's running processes (empty names for those that cannot be asked).
std::vector<std::wstring> jobImages(HANDLE job) {
    std::vector<std::wstring> images;
    // Room for many processes; a larger list is asked for again.
    for (DWORD room = 64; room <= 65536; room *= 4) {
        std::vector<unsigned char> buffer(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) +
                                          room * sizeof(ULONG_PTR));
        auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
        list->NumberOfAssignedProcesses = room;
        if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, list,
                                       static_cast<DWORD>(buffer.size()), nullptr) &&
            GetLastError() != ERROR_MORE_DATA) {
            return images;
        }
        if (list->NumberOfAssignedProcesses > list->NumberOfProcessIdsInList) {
            continue;
        }
        for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i) {
            const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                             static_cast<DWORD>(list->ProcessIdList[i])));
            std::wstring image(32768, L'\0');
            DWORD length = static_cast<DWORD>(image.size());
            DWORD code = 0;
            if (process && GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) {
                continue;
            }
            if (!process || !QueryFullProcessImageNameW(process.get(), 0, image.data(), &length)) {
                length = 0;
            }
            image.resize(length);
            images.push_back(std::move(image));
        }
        return images;
    }
    return images;
}

} // namespace

SetupRun runSetup(const std::wstring& application, std::wstring commandLine,
                  std::chrono::seconds timeLimit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + timeLimit;
    const auto untilDeadline = [&deadline](std::chrono::milliseconds most) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return static_cast<DWORD>(std::max<long long>(0, std::min(left, most).count()));
    };
    SetupRun run;
    const Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        run.startError = GetLastError();
        return run;
    }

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
    // Waited for alone when it cannot be put in the job; what it hands over to is then not.
    const bool inJob = AssignProcessToJobObject(job.get(), processHandle.get());
    ResumeThread(thread.get());

    const DWORD waited = WaitForSingleObject(processHandle.get(),
                                             untilDeadline(std::chrono::milliseconds(timeLimit)));
    DWORD code = 0;
    if (waited != WAIT_OBJECT_0 || !GetExitCodeProcess(processHandle.get(), &code)) {
        run.duration = Clock::now() - start;
        return run;
    }
    if (inJob) {
        // The setup's name as the system started it: a copy of itself keeps it.
        const std::wstring setupName = fileNameOf(longPath(application));
        const std::vector<std::wstring> temporary = temporaryFolders();
        for (;;) {
            const std::vector<std::wstring> images = jobImages(job.get());
            bool installing = false;
            for (const std::wstring& image : images) {
                installing = installing || installsFor(image, setupName, temporary);
            }
            if (!installing) {
                for (const std::wstring& image : images) {
                    run.leftRunning.push_back(image.empty() ? L"?" : fileNameOf(image));
                }
                break;
            }
            if (untilDeadline(std::chrono::milliseconds(1)) == 0) {
                run.duration = Clock::now() - start;
                return run;
            }
            Sleep(untilDeadline(std::chrono::milliseconds(250)));
        }
    }
    run.exitCode = code;
    run.duration = Clock::now() - start;
    return run;
}

} // namespace torvane::install_all
