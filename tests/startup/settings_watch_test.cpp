// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "private_env.h"
#include "startup/settings.h"
#include "startup/settings_watch.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace startup;

namespace {

// Another program's save, as editors and our own writes make it: a new file renamed over the
// old one.
void saveByRename(const std::string& content)
{
    const std::filesystem::path file = testenv::settingsFolder() / kSettingsFile;
    testenv::writeFile(testenv::settingsFolder() / "zvq123.ini.new", content);
    std::filesystem::rename(testenv::settingsFolder() / "zvq123.ini.new", file);
}

const std::string kEdited = "[chimes]\ncarheures=2\nvolume=30\nNomAlarm1=Tea\nHeureAlarm1=7\n"
                            "MinuteAlarm1=2\nActifAlarm1=1\n";

TEST(SettingsWatch, AnotherProgramsEditIsReadIntoTheState)
{
    testenv::writeFile(kSettingsFile, "[chimes]\ncarheures= 0\nvolume= 100\n");
    fakes::FakeProgram program;
    ProgramState& state = program.state;
    LoadSettings(state);
    SettingsWatch watch(state);

    saveByRename(kEdited);
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.settings.carheures == 2; }, 5000));
    EXPECT_EQ(state.settings.volume, 30);
    EXPECT_EQ(program.sound.volume, 30);
    EXPECT_EQ(state.alarms[1].nom, "Tea");
    EXPECT_EQ(state.alarms[1].heure, 7);
    EXPECT_EQ(state.alarms[1].minute, 2);
    EXPECT_EQ(state.alarms[1].actif, kTrue);
    EXPECT_EQ(state.alarms[1].son, "beep");
    EXPECT_EQ(state.settings.sonheures, "beep"); // as the start reads an empty sound

    // A write of the program's own reads back as what memory already holds.
    state.settings.langue = 1;
    ASSERT_TRUE(WriteLanguage(state.settings));
    QTest::qWait(400);
    EXPECT_EQ(state.settings.langue, 1);
    EXPECT_EQ(state.settings.carheures, 2);

    // A file written in place, as a shell's redirection does, is followed too.
    testenv::writeFile(kSettingsFile, "[chimes]\ncarheures= 1\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.settings.carheures == 1; }, 5000));
    EXPECT_EQ(state.settings.volume, 100);
    EXPECT_EQ(state.alarms[1].nom, "");
}

TEST(SettingsWatch, AFolderMadeAfterTheStartIsFollowed)
{
    std::filesystem::remove_all(testenv::settingsFolder());
    fakes::FakeProgram program;
    LoadSettings(program.state);
    SettingsWatch watch(program.state);
    std::filesystem::create_directories(testenv::settingsFolder());
    QTest::qWait(300); // the folder is watched once it shows
    saveByRename(kEdited);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.state.settings.carheures == 2; }, 5000));
    EXPECT_EQ(program.state.alarms[1].nom, "Tea");
}

} // namespace
