// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakes.h"
#include "private_env.h"
#include "windows/chooser.h"
#include "windows/configuration.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace soundwindows {

// A file that starts as what its name says, as far as a window looks before it plays one: a
// RIFF WAVE header for a name ending in "wav", a MIDI header for one ending in "mid".
inline void writeSoundFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const bool midi = name.size() >= 3
        && QString::fromStdString(name.substr(name.size() - 3)).compare("mid", Qt::CaseInsensitive)
            == 0;
    testenv::writeFile(path,
                       midi ? std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14)
                            : std::string("RIFF\x04\0\0\0WAVE", 12));
}

// Stands for the daily-alarms window: records what the chooser writes into its frames.
class StubAlarms final : public fakes::StubForm, public windows::SoundReceiver {
public:
    // Refers to a map owned by the fixture, so the map must outlive the form.
    std::map<int, std::string>& received;
    explicit StubAlarms(std::map<int, std::string>& sink) : received(sink) {}
    void setSoundField(std::int16_t slot, const std::string& sound) override
    {
        // A second sound for the same slot replaces the first.
        received[slot] = sound;
    }
};

// A program with the configuration window, the chooser and stand-ins for the others.
struct WindowTest : ::testing::Test {
    // Declared before state, which is a reference into it.
    fakes::FakeProgram program;
    startup::ProgramState& state = program.state;
    std::map<int, std::string> alarmFields;

    WindowTest()
    {
        state.settings.sonheures = state.settings.sondemis = state.settings.sonquarts = "beep";
        state.forms.setFactory(startup::FormId::Form1,
                               [this] { return std::make_unique<windows::Form1>(state); });
        state.forms.setFactory(startup::FormId::Form2,
                               [this] { return std::make_unique<windows::Form2>(state); });
        state.forms.setFactory(startup::FormId::Form4,
                               [] { return std::make_unique<fakes::StubForm>(); });
        state.forms.setFactory(startup::FormId::Form6,
                               [this] { return std::make_unique<StubAlarms>(alarmFields); });
    }

    // Shows the window on each call, even when it is already open; loaded() is the way to ask
    // without loading anything.
    windows::Form1& config()
    {
        state.forms.show(startup::FormId::Form1);
        return *state.forms.find<windows::Form1>(startup::FormId::Form1);
    }
    windows::Form2& chooser()
    {
        state.forms.show(startup::FormId::Form2);
        return *state.forms.find<windows::Form2>(startup::FormId::Form2);
    }
    bool loaded(startup::FormId id) const { return state.forms.isLoaded(id); }

    template <class T> static T& child(QObject& window, const char* name)
    {
        // Null for a wrong type as well as for a wrong name.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
};

} // namespace soundwindows
