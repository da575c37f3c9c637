/*
 * Checks from a table that joining a folder and a file name leaves exactly one slash between them,
 * whether or not the folder already ends in one.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* folder;
    const char* fileName;
    const char* expected;
};

TEST(JoinFolderAndFile, OneSlashBetweenFolderAndFileNameEvenAtTheRoot)
{
    // An empty file name still gets its slash: /media/usb becomes /media/usb/.
    for (const JoinCase& c : {JoinCase{"/home/me/sons", "DING.WAV", "/home/me/sons/DING.WAV"},
                              JoinCase{"/", "DING.WAV", "/DING.WAV"},
                              JoinCase{"/opt/tintalex/", "tintalex", "/opt/tintalex/tintalex"},
                              JoinCase{"/media/usb", "", "/media/usb/"}})
        EXPECT_EQ(platform::JoinFolderAndFile(c.folder, c.fileName), c.expected)
            << c.folder << " + " << c.fileName;
}

} // namespace
