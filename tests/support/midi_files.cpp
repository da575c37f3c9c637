// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_files.h"

#include "private_env.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace soundtest {

namespace {

// Builds a format 0 MIDI file in memory and writes it out in one go. writeMidiNote is the
// one-chord case of writeMidiChords, which collects the track's events in a string first, since
// the track header must state their length. The two helpers append numbers to a string:
// fixed-width ones for the headers, variable-length ones for the delta times before the events.
void putBigEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// MIDI's variable-length numbers: seven bits a byte, high bit set on all but the last.
void putVariable(std::string& out, std::uint32_t value)
{
    // Built from the last byte forwards: 960 gives 0x40, then 7 goes in front as 0x87, so the
    // bytes are 87 40. Zero still gives one byte.
    std::string bytes(1, static_cast<char>(value & 0x7f));
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7f)));
    out += bytes;
}

} // namespace

void writeMidiNote(const std::filesystem::path& file, int note, double seconds, int program)
{
    writeMidiChords(file, {{note}}, seconds, 100, program);
}

void writeMidiChords(const std::filesystem::path& file, const std::vector<std::vector<int>>& chords,
                     double seconds, int velocity, int program)
{
    constexpr int ticksPerQuarter = 480; // at the default 120 beats a minute: 960 ticks a second
    std::string track;
    putVariable(track, 0);
    track += {'\xc0', static_cast<char>(program)};
    for (const auto& chord : chords) {
        for (int note : chord) {
            putVariable(track, 0);
            track += {'\x90', static_cast<char>(note), static_cast<char>(velocity)};
        }
        // Only the first note-off carries the chord's length, 480 ticks for half a second; the
        // rest follow at delta 0, so the notes end together. An empty chord adds no time.
        bool first = true;
        for (int note : chord) {
            putVariable(track, first ? static_cast<std::uint32_t>(seconds * 960) : 0);
            track += {'\x80', static_cast<char>(note), 0};
            first = false;
        }
    }
    putVariable(track, 0);
    track += {'\xff', '\x2f', '\x00'};

    std::string bytes = "MThd";
    putBigEndian(bytes, 6, 4);
    putBigEndian(bytes, 0, 2); // one track
    putBigEndian(bytes, 1, 2);
    putBigEndian(bytes, ticksPerQuarter, 2);
    bytes += "MTrk";
    putBigEndian(bytes, static_cast<std::uint32_t>(track.size()), 4);
    bytes += track;
    testenv::writeFile(file, bytes);
}

} // namespace soundtest
