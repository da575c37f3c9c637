// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/gnome_shortcut.h"

#include "gnome_settings.h"
#include "private_env.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using desktop::GnomeShortcutResult;

// Exercises how a command line is quoted, when GNOME shortcuts are offered, how one is added or
// updated, and who already holds its keys. The tests that store shortcuts first set up settings
// through testenv, then write entries as a user would have left them, call the desktop functions
// and read the paths and keys back. An entry counts only while its path is in the stored list, so
// tests write keys and list separately. The environment is shared by the whole process, so each
// test sets the variables it depends on.
constexpr char kOwnEntry[]
    = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tintalex-stop/";
constexpr char kUserEntry[]
    = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";

// The command also serves as identity: a listed entry running this same command is reused by
// AddGnomeShortcut and is no conflict for GnomeShortcutHolding.
const desktop::GnomeShortcut kStop{"Stop Horlobronzix", "/usr/lib/tintalex/tintalex /STOP",
                                   "<Control>F11"};

// The arguments GNOME's parser makes of a command line.
std::vector<std::string> parsed(const std::string& line)
{
    gint count = 0;
    gchar** argv = nullptr;
    // On failure argv stays null, so a marker that matches no expected arguments is returned
    // before anything reads it.
    if (!g_shell_parse_argv(line.c_str(), &count, &argv, nullptr))
        return {"<unparsable>"};
    // Copies the strings, because g_strfreev frees the array and everything it points to.
    std::vector<std::string> arguments(argv, argv + count);
    g_strfreev(argv);
    return arguments;
}

TEST(GnomeShortcut, CommandLineQuotesOnlyWhatGnomeWouldSplitAndReadsBackWhole)
{
    EXPECT_EQ(desktop::CommandLine({"/usr/lib/tintalex/tintalex", "/STOP"}),
              "/usr/lib/tintalex/tintalex /STOP");
    // A blank would split the path, a lone quote would leave the line unparsable, and double
    // quotes or a backslash would vanish if left bare.
    for (const std::string path : {"/opt/my clock/tintalex", "/home/o'brien/tintalex",
                                   "/tmp/say \"hi\"/tintalex", "/tmp/a\\b/$HOME;rm -rf ~/#x"}) {
        const std::string line = desktop::CommandLine({path, "/STOP"});
        EXPECT_EQ(parsed(line), (std::vector<std::string>{path, "/STOP"})) << line;
    }
}

TEST(GnomeShortcut, OfferedOnlyInAGnomeSessionWithItsShortcutSettings)
{
    testenv::gnomeShortcutSettings();
    // The variable is a colon-separated list matched by whole names without regard to case:
    // "ubuntu:GNOME" counts, while "GNOME-Flashback" merely begins alike and does not.
    for (const auto& [desktops, offered] :
         std::vector<std::pair<const char*, bool>>{{"GNOME", true},
                                                   {"ubuntu:GNOME", true},
                                                   {"gnome", true},
                                                   {"KDE", false},
                                                   {"GNOME-Flashback", false},
                                                   {"", false}}) {
        setenv("XDG_CURRENT_DESKTOP", desktops, 1);
        EXPECT_EQ(desktop::GnomeShortcutsOffered(), offered) << desktops;
    }
    // An unset variable reads as null rather than as the empty string tried above, so it is a case
    // of its own.
    unsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_FALSE(desktop::GnomeShortcutsOffered());
}

TEST(GnomeShortcut, AddedAfterTheUsersOwnShortcutsWhichStayAsTheyWere)
{
    testenv::gnomeShortcutSettings();
    testenv::setGnomeShortcutKey(kUserEntry, "name", "Terminal");
    testenv::setGnomeShortcutKey(kUserEntry, "command", "gnome-terminal");
    testenv::setGnomeShortcutKey(kUserEntry, "binding", "<Super>t");
    testenv::setGnomeShortcutPaths({kUserEntry});

    EXPECT_EQ(desktop::AddGnomeShortcut(kStop), GnomeShortcutResult::Added);
    EXPECT_EQ(testenv::gnomeShortcutPaths(), (std::vector<std::string>{kUserEntry, kOwnEntry}));
    EXPECT_EQ(testenv::gnomeShortcutKey(kOwnEntry, "name"), "Stop Horlobronzix");
    EXPECT_EQ(testenv::gnomeShortcutKey(kOwnEntry, "command"), "/usr/lib/tintalex/tintalex /STOP");
    EXPECT_EQ(testenv::gnomeShortcutKey(kOwnEntry, "binding"), "<Control>F11");
    EXPECT_EQ(testenv::gnomeShortcutKey(kUserEntry, "command"), "gnome-terminal");
    EXPECT_EQ(testenv::gnomeShortcutKey(kUserEntry, "binding"), "<Super>t");
    // Written through to the user's settings file, not only held by this process.
    EXPECT_NE(testenv::readFile(testenv::configHome() / "glib-2.0/settings/keyfile")
                  .find("tintalex-stop"),
              std::string::npos);
}

TEST(GnomeShortcut, AskingAgainReusesTheEntryAsDoesOneTheUserMadeForTheSameCommand)
{
    testenv::gnomeShortcutSettings();
    EXPECT_EQ(desktop::AddGnomeShortcut(kStop), GnomeShortcutResult::Added);
    // The program moved: its own entry takes the new command rather than a second entry.
    desktop::GnomeShortcut moved = kStop;
    moved.command = "/opt/tintalex/tintalex /STOP";
    EXPECT_EQ(desktop::AddGnomeShortcut(moved), GnomeShortcutResult::Updated);
    EXPECT_EQ(testenv::gnomeShortcutPaths(), std::vector<std::string>{kOwnEntry});
    EXPECT_EQ(testenv::gnomeShortcutKey(kOwnEntry, "command"), moved.command);

    // A hand-made entry for the same command, listed beside a broken path, is the one reused.
    testenv::setGnomeShortcutKey(kUserEntry, "command", kStop.command);
    testenv::setGnomeShortcutKey(kUserEntry, "binding", "<Super>s");
    // This list drops the program's own path, though its keys were written earlier; only the
    // listed user entry can now be matched. The malformed path must survive in its place.
    testenv::setGnomeShortcutPaths({"not/a//path", kUserEntry});
    EXPECT_EQ(desktop::AddGnomeShortcut(kStop), GnomeShortcutResult::Updated);
    EXPECT_EQ(testenv::gnomeShortcutPaths(), (std::vector<std::string>{"not/a//path", kUserEntry}));
    // Reuse replaces the user's <Super>s with the requested keys.
    EXPECT_EQ(testenv::gnomeShortcutKey(kUserEntry, "binding"), "<Control>F11");
}

TEST(GnomeShortcut, KeysHeldByAnotherCommandAreFoundInWhateverSpellingGnomeReads)
{
    // An empty holder means that nobody else has the keys.
    struct Case {
        const char* binding;
        const char* command;
        const char* holder;
    };
    // Control, Primary and Ctrl name the same modifier, and the key's case does not matter. An
    // extra Shift or a missing Control makes another shortcut, and the last case has the same keys
    // but runs kStop's own command.
    for (const Case& c :
         {Case{"<Control>F11", "gnome-terminal", "Terminal"},
          Case{"<Primary>f11", "gnome-terminal", "Terminal"},
          Case{"<Ctrl>F11", "gnome-terminal", "Terminal"},
          Case{"<Control><Shift>F11", "gnome-terminal", ""}, Case{"F11", "gnome-terminal", ""},
          Case{"<Control>F11", kStop.command.c_str(), ""}}) {
        testenv::gnomeShortcutSettings();
        testenv::setGnomeShortcutKey(kUserEntry, "name", "Terminal");
        testenv::setGnomeShortcutKey(kUserEntry, "command", c.command);
        testenv::setGnomeShortcutKey(kUserEntry, "binding", c.binding);
        testenv::setGnomeShortcutPaths({kUserEntry});
        EXPECT_EQ(desktop::GnomeShortcutHolding(kStop), c.holder) << c.binding << " " << c.command;
    }
    // The program's own entry never stands in its way.
    testenv::setGnomeShortcutPaths({});
    EXPECT_EQ(desktop::AddGnomeShortcut(kStop), GnomeShortcutResult::Added);
    // The stored command is still kStop's, which differs from the one asked about here, so the
    // empty answer comes from recognising the entry itself, not from equal commands.
    EXPECT_EQ(desktop::GnomeShortcutHolding({"Stop", "/opt/tintalex /STOP", "<Control>F11"}), "");
}

TEST(GnomeShortcut, AListWithoutItsEntriesSchemaIsReportedAndLeftUntouched)
{
    testenv::gnomeShortcutSettings(false);
    EXPECT_FALSE(desktop::GnomeShortcutsOffered());
    // Nothing may be appended to the list when the entry it would point to cannot be written.
    EXPECT_EQ(desktop::AddGnomeShortcut(kStop), GnomeShortcutResult::NotOffered);
    EXPECT_TRUE(testenv::gnomeShortcutPaths().empty());
}

TEST(GnomeShortcut, NoGnomeSettingsInstalledIsReportedWithoutEndingTheProgram)
{
    const std::filesystem::path empty = testenv::root() / "no-schemas";
    std::filesystem::create_directories(empty);
    // GSettings looks in this folder as well as in the data folders, so both variables must point
    // at the empty one to hide installed schemas. Opening settings for a missing schema aborts the
    // process, so the lookup has to come first.
    setenv("GSETTINGS_SCHEMA_DIR", empty.c_str(), 1);
    setenv("XDG_DATA_DIRS", empty.c_str(), 1);
    // With GNOME as the session, only the missing schemas can account for the refusal.
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    EXPECT_FALSE(desktop::GnomeShortcutsOffered());
    EXPECT_EQ(desktop::AddGnomeShortcut(kStop), GnomeShortcutResult::NotOffered);
}

} // namespace
