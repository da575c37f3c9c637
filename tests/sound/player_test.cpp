// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// PlayFile, PlayMidi and CloseMidi: which platform calls each sound name leads to.
#include "fakes.h"
#include "private_env.h"
#include "sound/player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using Calls = std::vector<std::string>;

// The commands PlayMidi is expected to send, in order, as RecordingSound logs them: for b.mid the
// first is mci:open "b.mid" alias sequence. The later two name only the alias, so the open has to
// come first.
const Calls midiCalls(const std::string& path)
{
    return {"mci:open \"" + path + "\" alias sequence", "mci:Window sequence handle 0",
            "mci:play sequence"};
}

// The choice compares three characters without regard to case and needs no dot: "wav" alone plays,
// while "x.wave" ends in "ave" and "x.wav " in "av ", so neither makes a call. "av" and the empty
// name are shorter than three characters and must be handled too.
TEST(PlayFile, LastThreeCharactersChooseTheWay)
{
    struct Case {
        std::string path;
        Calls calls;
    };
    const Case cases[] = {
        {"cloche1.wav", {"wave:cloche1.wav"}},
        {"C:/Sons/Gong.Wav", {"wave:C:/Sons/Gong.Wav"}},
        {"x.wAV", {"wave:x.wAV"}},
        {"wav", {"wave:wav"}},
        {"tune.MID", midiCalls("tune.MID")},
        {"my tunes/tune one.mid", midiCalls("my tunes/tune one.mid")},
        {"x.wave", {}},
        {"x.midi", {}},
        {"x.wav ", {}},
        {"BEEP", {}},
        {"beep", {}},
        {"av", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        fakes::RecordingSound sound;
        sound::PlayFile(sound, c.path);
        EXPECT_EQ(sound.calls, c.calls) << '"' << c.path << '"';
    }
}

TEST(PlayMidi, RefusedCommandsAreIgnoredAndTheRestStillSent)
{
    fakes::RecordingSound sound;
    // 289 fits in sixteen bits, so it counts as an ordinary refusal and the play command still
    // follows.
    sound.mciResult = 289; // the alias is open already
    sound::PlayMidi(sound, "b.mid");
    EXPECT_EQ(sound.calls, midiCalls("b.mid"));
}

TEST(PlayMidi, ResultBeyondSixteenBitsEndsIt)
{
    // The nearest values outside -32768 to 32767. Only the open is logged, because its result
    // stops the sequence before the window and play commands.
    for (long result : {32768L, -32769L}) {
        fakes::RecordingSound sound;
        sound.mciResult = result;
        sound::PlayMidi(sound, "b.mid");
        EXPECT_EQ(sound.calls, Calls{"mci:open \"b.mid\" alias sequence"}) << result;
    }
}

TEST(PlayMidi, PathHoldingAQuoteSendsNothing)
{
    fakes::RecordingSound sound;
    // Put between the quotes of the open command, this name would end the path after a and turn
    // alias x into words of the command.
    sound::PlayMidi(sound, "a\" alias x \"b.mid");
    EXPECT_TRUE(sound.calls.empty());
}

class ThrowingSound final : public classic::SoundDevice {
public:
    int mciCalls = 0;
    bool sndPlaySound(const std::string&, unsigned) override { return false; }
    long mciSendString(const std::string&) override
    {
        // Counted before the throw, so a command that failed still shows in the count.
        ++mciCalls;
        throw std::runtime_error("sequencer unreachable");
    }
    void beep() override {}
    void setVolume(int) override {}
    void speak(const std::string&, classic::Voice) override {}
};

TEST(PlayMidi, ErrorEndsItSilentlyAndCloseMidiIgnoresErrors)
{
    ThrowingSound sound;
    EXPECT_NO_THROW(sound::PlayMidi(sound, "b.mid"));
    EXPECT_EQ(sound.mciCalls, 1);
    EXPECT_NO_THROW(sound::CloseMidi(sound));
}

TEST(CloseMidi, ClosesTheOneAlias)
{
    fakes::RecordingSound sound;
    sound.mciResult = 263; // nothing open: ignored
    sound::CloseMidi(sound);
    EXPECT_EQ(sound.calls, Calls{"mci:close sequence"});
}

// What a window asks before it plays a sound or keeps a chosen one.
TEST(FaultOf, AFileMustBeThereAndHoldWhatItsNameSays)
{
    const std::filesystem::path folder = testenv::root() / "sounds";
    // Eight bytes, a RIFF tag and a length field, after which the form type follows. The length
    // 0x10101010 does not match these short files, and ring.WAV must still pass.
    const std::string riff = std::string("RIFF") + std::string(4, '\x10');
    testenv::writeFile(folder / "ring.WAV", riff + "WAVEfmt ");
    testenv::writeFile(folder / "tune.mid", "MThd" + std::string(10, '\0'));
    testenv::writeFile(folder / "rmid.mid", riff + "RMIDdata");
    testenv::writeFile(folder / "text.wav", "not a sound at all");
    testenv::writeFile(folder / "midi.wav", "MThd" + std::string(10, '\0'));
    testenv::writeFile(folder / "short.wav", "RIFF");
    // Wave content does not help when the name ends in mp3.
    testenv::writeFile(folder / "song.mp3", riff + "WAVEfmt ");
    // A folder exists, so the expected fault is NotSound and not Missing.
    std::filesystem::create_directories(folder / "folder.wav");
    using sound::SoundFault;
    struct Case {
        std::string text;
        SoundFault fault;
    };
    const Case cases[] = {
        {"beep", SoundFault::None},
        {folder / "ring.WAV", SoundFault::None},
        {folder / "tune.mid", SoundFault::None},
        {folder / "rmid.mid", SoundFault::None},
        {folder / "gone.wav", SoundFault::Missing},
        {"", SoundFault::Missing},
        {folder / "text.wav", SoundFault::NotSound},
        {folder / "midi.wav", SoundFault::NotSound},
        {folder / "short.wav", SoundFault::NotSound},
        {folder / "song.mp3", SoundFault::NotSound},
        {folder / "folder.wav", SoundFault::NotSound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sound::FaultOf(c.text), c.fault) << c.text;
    // A relative name is found from the current folder, as it is played.
    std::filesystem::current_path(folder);
    EXPECT_EQ(sound::FaultOf("ring.WAV"), SoundFault::None);
}

} // namespace
