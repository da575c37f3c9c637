// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startentry/start_entry.h"
#include "startentry/start_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace startentry;

namespace {

const std::string E = "/opt/tintalex/tintalex"; // an entry, as the program would build it

struct ReplaceCase {
    std::string buffer, toReplace, replacement, expected;
};

TEST(ReplaceString, ReplacesEveryExactOccurrenceOnce)
{
    const std::vector<ReplaceCase> cases = {
        {"ab", "a", "aa", "aab"}, // inserted text is not searched again
        {"ab", "", "x", "ab"}, // nothing to look for
        {"a,b,a", "a", "", ",b,"}, // every occurrence
        {"A.EXE", "a.exe", "", "A.EXE"}, // letter case counts
        {"aaa", "aa", "b", "ba"}, // occurrences do not overlap
        {"", "a", "b", ""},
        {"xyz", "xyz", "", ""},
    };
    for (const auto& c : cases) {
        std::string buffer = c.buffer;
        ReplaceString(buffer, c.toReplace, c.replacement);
        EXPECT_EQ(buffer, c.expected) << c.buffer << " / " << c.toReplace;
    }
}

struct ListCase {
    std::string list;
    bool found; // what the check reports
    std::string added; // the list after an add
    std::string removed; // the list after a removal
};

TEST(LogOnList, CheckAddAndRemove)
{
    const std::vector<ListCase> cases = {
        {"", false, E, ""},
        {"A.EXE", false, "A.EXE," + E, "A.EXE"},
        {"A.EXE," + E, true, "A.EXE," + E + "," + E, "A.EXE"}, // the final comma goes
        {E + ",B.EXE", true, E + ",B.EXE," + E, ",B.EXE"}, // a leading one stays
        {"A.EXE," + E + ",B.EXE", true, "A.EXE," + E + ",B.EXE," + E, "A.EXE,,B.EXE"},
        {E, true, E + "," + E, ""},
        {E + "," + E, true, E + "," + E + "," + E, ""}, // both occurrences go
        {"/OPT/TINTALEX/TINTALEX", true, "/OPT/TINTALEX/TINTALEX," + E, "/OPT/TINTALEX/TINTALEX"},
        {E + "2,B.EXE", true, E + "2,B.EXE," + E, "2,B.EXE"}, // front part of an item
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListHoldsEntry(c.list, E), c.found) << c.list;
        EXPECT_EQ(ListWithEntry(c.list, E), c.added) << c.list;
        EXPECT_EQ(ListWithoutEntry(c.list, E), c.removed) << c.list;
    }
}

TEST(LogOnList, EmptyEntryIsFoundInAnyNonEmptyListAndRemovesOnlyAFinalComma)
{
    EXPECT_TRUE(ListHoldsEntry("A.EXE", ""));
    EXPECT_FALSE(ListHoldsEntry("", ""));
    EXPECT_EQ(ListWithoutEntry("A.EXE,", ""), "A.EXE");
    EXPECT_EQ(ListWithoutEntry(",A.EXE", ""), ",A.EXE");
}

} // namespace
