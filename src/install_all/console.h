#pragma once

#include <chrono>
#include <string_view>

namespace torvane::install_all {

// The program's console: lines written in UTF-16 to a console whatever its code page, in UTF-8
// to a file or a pipe; and the keys of a person in front of it.
class Console {
public:
    // Lines go to the standard error when the standard output is the caller's.
    explicit Console(bool toStandardError = false)
        : m_toStandardError(toStandardError) {}

    void line(std::string_view utf8 = {}) const;
    // Whether a person can press a key: the standard input is a console.
    bool hasKeyboard() const;
    // Waits at most `time` for a key; true when one was pressed.
    bool waitForKey(std::chrono::milliseconds time) const;

private:
    bool m_toStandardError;
};

} // namespace torvane::install_all
