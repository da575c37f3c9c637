// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/numbers.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace startup;

// Table rows pass a text through ReadNumber and compare the 16-bit result. The other tests cover
// LeadingNumber, whose value is still unrounded, and NumberText, which turns a number back into
// text. Text with no leading number gives 0, and a decimal beyond the 16-bit range stops at the
// nearer end.
struct NumberCase {
    const char* text;
    std::int16_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class NumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, LeadingNumberRoundedHalfToEven)
{
    EXPECT_EQ(ReadNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. &HFFFF is 65535, which wraps to
// -1 as 16 bits, while decimal 99999 is held at 32767. Test names use the row index because the
// texts hold characters a test name can't.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberReading,
    ::testing::Values(NumberCase{" 2", 2}, NumberCase{"2", 2}, NumberCase{"2.4", 2},
                      NumberCase{"2.5", 2}, NumberCase{"3.5", 4}, NumberCase{"-2.5", -2},
                      NumberCase{"7.5", 8}, NumberCase{"8.5", 8}, NumberCase{"abc", 0},
                      NumberCase{"", 0}, NumberCase{" 1 4", 14}, NumberCase{"1\t4\n", 14},
                      NumberCase{"&H0A", 10}, NumberCase{"&h0a", 10}, NumberCase{"&O17", 15},
                      NumberCase{"&HFFFF", -1}, NumberCase{"12abc", 12}, NumberCase{"+5", 5},
                      NumberCase{"-1", -1}, NumberCase{"1e2", 100}, NumberCase{"1.5E1", 15},
                      NumberCase{"2e", 2}, NumberCase{".5", 0}, NumberCase{"1.", 1},
                      NumberCase{"- 3", -3}, NumberCase{"--3", 0}, NumberCase{"&", 0},
                      NumberCase{"99999", 32767}, NumberCase{"-99999", -32768},
                      NumberCase{"1e400", 32767}, NumberCase{"32767.5", 32767}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// 1.4 would round to 1, so a flag has to be compared before rounding.
TEST(NumberReading, FlagsNeedExactlyOne)
{
    for (const char* yes : {" 1", "1", "01", "1.0"})
        EXPECT_EQ(LeadingNumber(yes), 1.0) << yes;
    for (const char* no : {"1.4", "2", "-1", "0", ""})
        EXPECT_NE(LeadingNumber(no), 1.0) << no;
}

// A number of zero or more gets a space where the minus would stand.
TEST(NumberText, ReservesOnePositionForTheSign)
{
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(1), " 1");
    EXPECT_EQ(NumberText(23), " 23");
    EXPECT_EQ(NumberText(-1), "-1");
    EXPECT_EQ(NumberText(-32768), "-32768");
}
