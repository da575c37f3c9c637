// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Words said by the real sound device, heard through SDL's disk driver and compared with what
// espeak-ng's own command makes of the same words at the same settings.
#include "audio/sdl_audio.h"
#include "audio/speech.h"
#include "audio/wave_file.h"
#include "audio_capture.h"
#include "private_env.h"
#include "sound/player.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace soundtest;

namespace {

// espeak-ng's own rendering, brought to the stream's rate by sox.
std::vector<std::int16_t> commandRendering(const std::string& words, classic::Voice voice)
{
    const std::filesystem::path own = testenv::root() / "espeak.wav";
    const std::filesystem::path resampled = testenv::root() / "espeak44.wav";
    // Arguments go to the command as a list with no shell between, so the apostrophe in "It's a
    // quarter to eight." arrives as it stands.
    const int said = QProcess::execute(
        "espeak-ng",
        {"-z", "-v", audio::voiceName(voice), "-s", QString::number(audio::kWordsPerMinute), "-p",
         QString::number(audio::kPitch), "-a", QString::number(audio::kAmplitude), "-w",
         QString::fromStdString(own.string()), QString::fromStdString(words)});
    const int converted = QProcess::execute("sox",
                                            {QString::fromStdString(own.string()), "-r",
                                             QString::number(rate),
                                             QString::fromStdString(resampled.string())});
    // QProcess::execute gives a negative number when a program cannot start or crashes, so a
    // missing sox ends here as well. The empty result is the sign of failure that callers can
    // check.
    if (said != 0 || converted != 0)
        return {};
    audio::WaveReader reader(resampled);
    std::vector<char> bytes;
    reader.read(bytes, reader.frames());
    // Two bytes make one sample. The division drops an odd last byte, so the copy below cannot
    // read past the end of `bytes`.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The index of the first sample beyond 300 on either side of zero, at or after `from`. When there
// is none, or `from` is past the end, the result is the size, so it must not be used as an index
// unchecked.
std::size_t firstSound(const std::vector<std::int16_t>& samples, std::size_t from = 0)
{
    for (std::size_t i = from; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 300)
            return i;
    return samples.size();
}

// A level of 0 dB means equally loud, and half the amplitude gives about -6.02 dB. A correlation
// of -1 is also what compare() returns when it heard nothing at all.
struct Likeness {
    double correlation; // of the heard words with the reference, at their best alignment
    double levelDb; // heard against the reference
};

// The reference laid over what was heard from `from` on, within 20 ms of the onsets' alignment.
Likeness compare(const std::vector<std::int16_t>& heard, std::size_t from,
                 const std::vector<std::int16_t>& reference)
{
    const std::size_t start = firstSound(heard, from);
    const std::size_t refStart = firstSound(reference);
    // Pairs reference[refStart] with heard[at] and walks both until either ends. With `at` 1000
    // and refStart 200, reference[250] meets heard[1050]. The energy covers only the heard samples
    // that were paired, so a tone before the words does not count.
    const auto dot = [&](std::size_t at) {
        double sum = 0, heardEnergy = 0;
        for (std::size_t i = refStart; i < reference.size() && at + i - refStart < heard.size();
             ++i) {
            const double h = heard[at + i - refStart];
            sum += h * reference[i];
            heardEnergy += h * h;
        }
        return std::pair{sum, heardEnergy};
    };
    // The reference's energy is the same for every alignment, so it is summed once. It covers the
    // reference to its end, so words cut short in the capture lower the correlation.
    double refEnergy = 0;
    for (std::size_t i = refStart; i < reference.size(); ++i)
        refEnergy += static_cast<double>(reference[i]) * reference[i];
    Likeness best{-1, 0};
    constexpr std::size_t kSearch = rate / 50;
    // The indexes are unsigned: without the test, an onset at sample 100 minus the search width
    // would wrap to a huge number. Positions past the end of `heard` do no harm, since dot() then
    // pairs nothing.
    for (std::size_t at = start > kSearch ? start - kSearch : 0; at < start + kSearch; ++at) {
        const auto [sum, heardEnergy] = dot(at);
        const double correlation = sum / std::sqrt(heardEnergy * refEnergy);
        // A silent stretch has no energy and makes the division above 0/0, so it is passed over.
        // The level compares energies, hence the factor 10: half the amplitude is a quarter of the
        // energy, and 10 * log10(0.25) is -6.02.
        if (heardEnergy > 0 && correlation > best.correlation)
            best = {correlation, 10 * std::log10(heardEnergy / refEnergy)};
    }
    return best;
}

class Speaking : public ::testing::Test {
protected:
    void SetUp() override
    {
        useDiskAudio();
        // PlayFile is given the bare name "tone.wav", which is found only while the working
        // directory is the folder the tests write it to.
        std::filesystem::current_path(testenv::root());
    }
};

struct Sentence {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores, and no name twice.
    const char* name;
    const char* words;
    classic::Voice voice;
};

class SpeakingOnce : public Speaking, public ::testing::WithParamInterface<Sentence> {};

// The synthesizer carries a little of each utterance's prosody into the next, so the second
// one of a process differs from a fresh rendering by a few samples in its timing: each case
// compares the first words its process says.
TEST_P(SpeakingOnce, WordsSoundAsTheSynthesizersOwnCommandSaysThem)
{
    const auto [name, words, voice] = GetParam();
    const std::vector<std::int16_t> reference = commandRendering(words, voice);
    ASSERT_FALSE(reference.empty()) << "espeak-ng or sox failed";
    audio::SdlSoundDevice device;
    device.speak(words, voice);
    // The wait follows the reference's own length: words lasting 2 s get 3 s, which leaves a
    // second for the synthesizer and the device to start.
    waitSeconds(static_cast<double>(reference.size()) / rate + 1.0);
    const Likeness likeness = compare(captured(), 0, reference);
    std::printf("\"%s\": correlation %.5f, level %+.2f dB\n", words, likeness.correlation,
                likeness.levelDb);
    // Both renderings use the same settings, so the level should not differ. The 0.2 dB allowed is
    // about 2.3% of the amplitude.
    EXPECT_GT(likeness.correlation, 0.99);
    EXPECT_NEAR(likeness.levelDb, 0, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, SpeakingOnce,
    ::testing::Values(Sentence{"english", "It's a quarter to eight.", classic::Voice::English},
                      Sentence{"french", "Il est vingt et une heures moins le quart.",
                               classic::Voice::French},
                      Sentence{"french_noon", "Il est midi et demi.", classic::Voice::French}),
    [](const ::testing::TestParamInfo<Sentence>& info) { return std::string(info.param.name); });

TEST_F(Speaking, WordsWaitForTheSoundBeforeThemAndTakeTheVolume)
{
    audio::SdlSoundDevice device;
    writeTone(testenv::root() / "tone.wav", 440, 0.8);
    const std::string words = "It's half past seven.";
    const auto reference = commandRendering(words, classic::Voice::English);
    // Set before either sound is asked for. Half the volume should halve the amplitude of the
    // words, while the reference stays at full level.
    device.setVolume(50);
    sound::PlayFile(device, "tone.wav");
    device.speak(words, classic::Voice::English);
    // Room for the 0.8 s tone and the longest gap accepted, 0.6 s, with 2.1 s left for the words.
    waitSeconds(3.5);

    const auto heard = captured();
    const auto spans = soundingSpans(heard, 150);
    // Two or more, since a pause between words can split them into several spans. The test stops
    // here on fewer, as spans[0] is read next.
    ASSERT_GE(spans.size(), 2u);
    EXPECT_NEAR(spans[0].length(), 0.8, 0.03) << "the tone is whole";
    const auto toneEnd = static_cast<std::size_t>(spans[0].end * rate);
    // The search starts 10 ms after the tone's end, so that the last of the tone is not taken for
    // the first word.
    const std::size_t wordsStart = firstSound(heard, toneEnd + rate / 100);
    const double gap = static_cast<double>(wordsStart - toneEnd) / rate;
    std::printf("the words begin %.0f ms after the tone ends\n", gap * 1000);
    EXPECT_GT(gap, 0.0);
    EXPECT_LT(gap, 0.6);
    const Likeness likeness = compare(heard, toneEnd + rate / 100, reference);
    EXPECT_GT(likeness.correlation, 0.99);
    EXPECT_NEAR(likeness.levelDb, -6.02, 0.2);
}

// The log's messages, from whichever thread.
std::mutex logMutex;
// Guarded by logMutex. It is global because Qt's message handler is a plain function and cannot
// carry an object of its own.
std::vector<std::string> logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard lock(logMutex);
    logged.push_back(message.toStdString());
}

// Where the synthesizer's command finds its data: "... Data at: <folder>".
std::filesystem::path installedVoices()
{
    QProcess command;
    command.start("espeak-ng", {"--version"});
    command.waitForFinished();
    // Without the trimming, the line's end would become part of the folder's name.
    const QString said = QString::fromUtf8(command.readAllStandardOutput()).trimmed();
    const auto at = said.indexOf("Data at: ");
    // "Data at: " is nine characters long, so the folder starts at `at` + 9. If the command did
    // not run, its output is empty, nothing is found and the path returned is empty.
    return at < 0 ? std::filesystem::path() : std::filesystem::path(said.mid(at + 9).toStdString());
}

// The synthesizer is started once a process: each case runs in a process of its own.
class MissingVoice : public Speaking, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingVoice, IsLoggedAndTheChimePlaysWithoutWords)
{
    const std::string missing = GetParam();
    const std::filesystem::path installed = installedVoices();
    // An empty path from installedVoices() is no directory either, so the case stops before
    // anything is copied.
    ASSERT_TRUE(std::filesystem::is_directory(installed)) << installed;
    const std::filesystem::path data = testenv::root() / "voices" / "espeak-ng-data";
    std::filesystem::create_directories(data);
    // "everything" leaves the new data folder empty. Another value names one file to take out of a
    // full copy: "fr_dict" removes voices/espeak-ng-data/fr_dict and keeps the rest.
    if (missing != "everything") {
        std::filesystem::copy(installed, data, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(data / missing);
    }
    // The variable names the folder that holds espeak-ng-data, hence the parent. It must be set
    // before the device speaks, because the synthesizer starts once and would keep the data it
    // found then.
    setenv("ESPEAK_DATA_PATH", data.parent_path().c_str(), 1);
    writeTone(testenv::root() / "tone.wav", 440, 0.4);
    QLoggingCategory::setFilterRules("tintalex.sound.warning=true");
    qInstallMessageHandler(keepMessage);
    {
        // The device lives in a block of its own, so it is gone before the handler is taken off
        // and the capture is read. Messages logged while it closes are still kept.
        audio::SdlSoundDevice device;
        sound::PlayFile(device, "tone.wav");
        device.speak("Il est midi.", classic::Voice::French);
        waitSeconds(1.5);
    }
    qInstallMessageHandler(nullptr);

    const auto spans = soundingSpans(captured());
    ASSERT_EQ(spans.size(), 1u) << "the tone alone";
    EXPECT_NEAR(spans[0].length(), 0.4, 0.03);
    std::lock_guard lock(logMutex);
    for (const std::string& message : logged)
        std::printf("%s\n", message.c_str());
    // Exactly one message may name espeak-ng: none would hide the missing voice, and a second
    // would repeat it.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& message) {
                                return message.find("espeak-ng") != std::string::npos;
                            }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Voices, MissingVoice,
                         ::testing::Values("everything", "lang/roa/fr", "fr_dict"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The slashes of "lang/roa/fr" are not allowed in a test name, so
                             // this value gets a name of its own.
                             return std::string(info.param) == "lang/roa/fr"
                                 ? std::string("voice_file")
                                 : std::string(info.param);
                         });

} // namespace
