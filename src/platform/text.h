#pragma once

#include <string>

// Small text helpers shared by every layer. Texts are bytes (UTF-8); letter case is ASCII's
// alone, as the settings files and the log-on list compare it.
namespace platform {

// A file's full path: the folder, one "/" and the name; the root folder's own "/" (or any
// folder's final one) is not doubled.
std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName);

} // namespace platform
