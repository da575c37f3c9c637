// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic/shortpath.h"

#include <filesystem>
#include <system_error>

namespace classic {

// Returns the path unchanged when something exists there, otherwise an empty string.
std::string ShortPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code ec;
    // A failed lookup sets ec and counts as missing instead of throwing.
    return std::filesystem::exists(path, ec) ? path : std::string{};
}

} // namespace classic
