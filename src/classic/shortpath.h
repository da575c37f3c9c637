// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace classic {

// The short form of a path, or the empty text when it fails. Linux keeps no 8.3 names, so an
// existing file's short form is its path unchanged; a path that leads nowhere fails, as the
// classic call does. Long paths are returned whole rather than failing on a fixed buffer.
std::string ShortPath(const std::string& path);

} // namespace classic
