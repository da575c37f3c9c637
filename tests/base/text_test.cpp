// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* folder;
    const char* fileName;
    const char* expected;
};

TEST(JoinFolderAndFile, OneSlashBetweenFolderAndFileNameEvenAtTheRoot)
{
    for (const JoinCase& c : {JoinCase{"/home/me/sons", "DING.WAV", "/home/me/sons/DING.WAV"},
                              JoinCase{"/", "DING.WAV", "/DING.WAV"},
                              JoinCase{"/opt/tintalex/", "tintalex", "/opt/tintalex/tintalex"},
                              JoinCase{"/media/usb", "", "/media/usb/"}})
        EXPECT_EQ(base::JoinFolderAndFile(c.folder, c.fileName), c.expected)
            << c.folder << " + " << c.fileName;
}

struct TrimCase {
    const char* text;
    const char* blanks;
    const char* trimmed;
    const char* trimmedEnd;
};

// Each caller's own blanks: a tab survives where only spaces are blanks, a line break survives
// both sets, and a text of blanks alone comes back empty.
TEST(Trim, DropsOnlyTheCallersBlanksAtTheEnds)
{
    for (const TrimCase& c :
         {TrimCase{"  /START  ", " ", "/START", "  /START"},
          TrimCase{"\t/START ", " ", "\t/START", "\t/START"},
          TrimCase{" \tkey = v \t", " \t", "key = v", " \tkey = v"},
          TrimCase{" v\r\n", " \t", "v\r\n", " v\r\n"}, TrimCase{" \t \t", " \t", "", ""},
          TrimCase{"", " ", "", ""}, TrimCase{"x", " ", "x", "x"}}) {
        EXPECT_EQ(base::Trim(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
        EXPECT_EQ(base::TrimEnd(c.text, c.blanks), c.trimmedEnd) << '"' << c.text << '"';
    }
}

// Only ASCII letters change: UTF-8 bytes (here "é" and "É") and the bytes just beside the
// letter ranges pass through untouched, whatever locale the program runs in.
TEST(AsciiCase, OnlyAsciiLettersFold)
{
    EXPECT_EQ(base::UpperAscii("/start é@[`{z"), "/START é@[`{Z");
    EXPECT_EQ(base::LowerAscii("Ding.WAV \xC3\x89@[`{"), "ding.wav \xC3\x89@[`{");

    struct EqualCase {
        const char* a;
        const char* b;
        bool equal;
        bool endsWith;
    };
    for (const EqualCase& c :
         {EqualCase{"Horloge", "hORLOGE", true, true}, EqualCase{"DING.Wav", ".wav", false, true},
          EqualCase{"wav", ".wav", false, false}, EqualCase{"\xC3\x89", "\xC3\xA9", false, false},
          EqualCase{"[", "{", false, false}, EqualCase{"", "", true, true},
          EqualCase{"mid ", "mid", false, false}}) {
        EXPECT_EQ(base::EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(base::EndsWithIgnoringCase(c.a, c.b), c.endsWith) << c.a << " / " << c.b;
    }
}

} // namespace
