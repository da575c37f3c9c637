// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/speech.h"

#include "audio/log.h"
#include "audio/source.h"
#include "audio/wave_file.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <array>

namespace audio {

namespace {

std::string statusText(espeak_ng_STATUS status)
{
    std::array<char, 256> text{};
    espeak_ng_GetStatusCodeMessage(status, text.data(), text.size());
    return text.data();
}

// The synthesizer hands what it says over in pieces, to the samples its caller passed on.
int takeSamples(short* wave, int count, espeak_EVENT* events)
{
    if (wave && count > 0) {
        auto* samples = static_cast<Samples*>(events->user_data);
        samples->insert(samples->end(), wave, wave + count);
    }
    return 0;
}

// The synthesizer cannot be started again once ended: it is started once, for the first words,
// and left to the process's end. Without its data, the chimes go on without words for the run.
bool synthesizerReady()
{
    static const bool ready = [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status == ENS_OK)
            status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK) {
            qCWarning(logSound) << "nothing can be spoken: espeak-ng's data is missing:"
                                << statusText(status).c_str();
            return false;
        }
        espeak_SetSynthCallback(takeSamples);
        for (const auto& [parameter, value] : {std::pair{espeakRATE, kWordsPerMinute},
                                               {espeakPITCH, kPitch},
                                               {espeakVOLUME, kAmplitude}})
            espeak_ng_SetParameter(parameter, value, 0);
        return true;
    }();
    return ready;
}

} // namespace

const char* voiceName(classic::Voice voice)
{
    return voice == classic::Voice::English ? "en" : "fr";
}

std::string spokenWave(const std::string& words, classic::Voice voice)
{
    if (words.empty() || !synthesizerReady())
        return {};
    if (const espeak_ng_STATUS status = espeak_ng_SetVoiceByName(voiceName(voice));
        status != ENS_OK) {
        qCWarning(logSound) << "no espeak-ng voice" << voiceName(voice) << ":"
                            << statusText(status).c_str() << "- the chime plays without words";
        return {};
    }
    Samples samples;
    const espeak_ng_STATUS status = espeak_ng_Synthesize(
        words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_AUTO, nullptr, &samples);
    // A voice whose dictionary is missing is found, and says nothing at all.
    const bool silent = std::all_of(samples.begin(), samples.end(),
                                    [](std::int16_t sample) { return sample == 0; });
    if (status != ENS_OK || silent) {
        qCWarning(logSound) << "espeak-ng voice" << voiceName(voice) << "said nothing:"
                            << (status != ENS_OK ? statusText(status).c_str()
                                                 : "its dictionary may be missing")
                            << "- the chime plays without words";
        return {};
    }
    return waveFileBytes(samples, espeak_ng_GetSampleRate());
}

} // namespace audio
