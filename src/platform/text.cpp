/*
 * Joins paths as plain text: "/opt" and "a" give "/opt/a"; an empty folder gives "/a".
 */
#include "platform/text.h"

namespace platform {

std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + fileName;
}

} // namespace platform
