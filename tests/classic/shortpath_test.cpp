// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic/shortpath.h"

#include "private_env.h"

#include <gtest/gtest.h>

namespace {

// Checks that ShortPath hands an existing file or folder back unchanged, blanks in the name
// included, and answers an empty string both for a path that is not there and for empty input.
TEST(ShortPath, ExistingPathStaysMissingPathFails)
{
    const auto file = testenv::root() / "a folder with blanks" / "clock";
    testenv::writeFile(file, "x");
    EXPECT_EQ(classic::ShortPath(file.string()), file.string());
    EXPECT_EQ(classic::ShortPath(file.parent_path().string()), file.parent_path().string());
    EXPECT_EQ(classic::ShortPath((file.parent_path() / "gone").string()), "");
    EXPECT_EQ(classic::ShortPath(""), "");
}

} // namespace
