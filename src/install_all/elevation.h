#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace torvane::install_all {

// Whether the program runs with administrator rights.
bool isElevated();

enum class ElevationAnswer { elevatedRunEnded, refused, unavailable };

struct Elevation {
    ElevationAnswer answer = ElevationAnswer::unavailable;
    // The elevated run's exit code, when it ran.
    DWORD exitCode = 0;
    // Why no elevated run could start, when unavailable (0: the system did not say).
    DWORD error = 0;
};

// Starts the program again with administrator rights and `arguments` (the system asks the person
// once), and waits for that run to end. A program on a mapped drive is started by its network
// path: the elevated token does not see the user's mapped drives.
Elevation runElevated(const std::wstring& program, const std::wstring& arguments,
                      const std::wstring& folder);

} // namespace torvane::install_all
