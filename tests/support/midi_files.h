// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

// Small standard MIDI files written for the tests.
namespace soundtest {

// A standard MIDI file holding one note of the given General MIDI instrument.
void writeMidiNote(const std::filesystem::path& file, int note, double seconds, int program = 19);
// A standard MIDI file playing its chords one after another, each for `seconds`, all notes of
// a chord at once at the given velocity, on one General MIDI instrument.
void writeMidiChords(const std::filesystem::path& file, const std::vector<std::vector<int>>& chords,
                     double seconds, int velocity, int program);

} // namespace soundtest
