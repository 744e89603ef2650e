#pragma once

#include <string>
#include <vector>

namespace torvane::install_all {

// The path of this program.
std::wstring ownPath();
// The folder of `path`, with its final separator.
std::wstring folderOf(const std::wstring& path);
// A path a setup of `folder` can be started from: past MAX_PATH, by the folder's short name where
// the volume has them.
std::wstring startablePath(const std::wstring& folder, const std::wstring& name);
// The setups of the folder (its .exe and .msi files, in UTF-8), and Torvane's programs found there.
void listFolder(const std::wstring& folder, std::vector<std::string>& setups,
                std::vector<std::string>& own);
// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::wstring& path);

} // namespace torvane::install_all
