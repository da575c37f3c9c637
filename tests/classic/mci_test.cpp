// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// The MCI command language of the MIDI sequencer: what each command answers and what it
// asks the sequencer to do.
#include "classic/mci.h"
#include "midi_files.h"
#include "private_env.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace classic::mci;

namespace {

// Feeds MCI command strings to an Interpreter and checks both its answer and the calls it makes.
// The interpreter keeps the open names and their numbers, and drives playback through the
// Sequencer interface. This recorder takes the sequencer's place and writes each call down as
// text, so no sound is needed. Only the file's name is recorded, not its folder, which keeps the
// expected texts independent of the test folder.
class RecordingSequencer final : public Sequencer {
public:
    std::vector<std::string> calls;
    void play(int id, const std::filesystem::path& file) override
    {
        calls.push_back("play " + std::to_string(id) + " " + file.filename().string());
    }
    void close(int id) override { calls.push_back("close " + std::to_string(id)); }
};

class Mci : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The commands use relative names, so the current folder has to be the one that holds the
        // files.
        std::filesystem::current_path(testenv::root());
        soundtest::writeMidiNote(testenv::root() / "one.mid", 60, 0.2);
        soundtest::writeMidiNote(testenv::root() / "two.mid", 64, 0.2);
        soundtest::writeMidiNote(testenv::root() / "my tunes" / "tune one.mid", 67, 0.2);
        // Exists but holds no MIDI data, which separates InvalidFile from FileNotFound.
        testenv::writeFile(testenv::root() / "text.mid", "not a MIDI file");
    }
    // Declared before the interpreter, which is built on it: members are constructed in this order
    // and destroyed in reverse.
    RecordingSequencer sequencer;
    Interpreter mci{sequencer};
};

TEST_F(Mci, AnswersEachCommandWithItsErrorNumber)
{
    struct Case {
        const char* command;
        long answer;
    };
    // Run in order against one interpreter; each line's state follows from the lines above.
    const Case cases[] = {
        {"play sequence", InvalidDeviceName},
        {"close sequence", InvalidDeviceName},
        {"window sequence handle 0", InvalidDeviceName},
        {"open missing.mid alias sequence", FileNotFound},
        {"open text.mid alias sequence", InvalidFile},
        {"open my tunes/tune one.mid alias sequence", UnrecognizedKeyword},
        {"open \"my tunes/tune one.mid alias sequence", NoClosingQuote},
        {"open", MissingDeviceName},
        {"open one.mid alias", MissingStringArgument},
        {"open one.mid shareable", UnrecognizedKeyword},
        {"", MissingCommandString},
        {"   ", MissingCommandString},
        {"seek sequence to start", UnrecognizedCommand},
        {"play", MissingDeviceName},
        {"open one.mid alias sequence", Ok},
        {"open two.mid alias Sequence", DuplicateAlias},
        {"Window sequence handle 0", UnsupportedFunction},
        {"play sequence wait", UnrecognizedKeyword},
        {"PLAY SEQUENCE", Ok},
        {"close sequence", Ok},
        {"close sequence", InvalidDeviceName},
        {"open \"my tunes/tune one.mid\" alias sequence", Ok},
        {"play sequence", Ok},
    };
    // EXPECT rather than ASSERT: a wrong answer is reported with its command and the later ones
    // still run.
    for (const Case& c : cases)
        EXPECT_EQ(mci.send(c.command), c.answer) << '"' << c.command << '"';
    // Refused commands leave no trace here. The second successful open gets number 2 although 1
    // was closed before.
    EXPECT_EQ(sequencer.calls,
              (std::vector<std::string>{"play 1 one.mid", "close 1", "play 2 tune one.mid"}));
}

TEST_F(Mci, RefusedOpenLeavesTheFirstFileInPlace)
{
    EXPECT_EQ(mci.send("open one.mid alias sequence"), Ok);
    EXPECT_EQ(mci.send("open two.mid alias sequence"), DuplicateAlias);
    // The refused open must not have changed what the alias means: number 1 and one.mid are
    // played.
    EXPECT_EQ(mci.send("play sequence"), Ok);
    EXPECT_EQ(sequencer.calls, (std::vector<std::string>{"play 1 one.mid"}));
}

TEST_F(Mci, RelativeElementIsFoundWhereTheCurrentFolderWasAtOpen)
{
    EXPECT_EQ(mci.send("open one.mid alias sequence"), Ok);
    // one.mid is not in this folder, so a name resolved only at play time would point to nothing.
    std::filesystem::current_path(testenv::root() / "my tunes");
    EXPECT_EQ(mci.send("play sequence"), Ok);
    EXPECT_EQ(sequencer.calls, (std::vector<std::string>{"play 1 one.mid"}));
}

TEST_F(Mci, ElementWithoutAliasIsItsOwnNameAndCloseAllReleasesEverything)
{
    EXPECT_EQ(mci.send("open one.mid"), Ok);
    EXPECT_EQ(mci.send("open two.mid alias b"), Ok);
    // Without an alias the file name as typed is the device name, and it matches in either case.
    EXPECT_EQ(mci.send("play ONE.MID"), Ok);
    EXPECT_EQ(mci.send("close all"), Ok);
    EXPECT_EQ(mci.send("play b"), InvalidDeviceName);
    // The order in which "close all" goes through the devices is left open. Number 2 is closed
    // although it never played.
    EXPECT_THAT(sequencer.calls,
                testing::UnorderedElementsAre("play 1 one.mid", "close 1", "close 2"));
}

TEST_F(Mci, CommandEndsAtTheFirstNul)
{
    using namespace std::string_literals;
    // The s suffix keeps the text behind the NUL in the string; a plain literal would already end
    // there and prove nothing.
    EXPECT_EQ(mci.send("open one.mid alias sequence\0 junk"s), Ok);
    EXPECT_EQ(mci.send("play sequence\0"s), Ok);
}

} // namespace
