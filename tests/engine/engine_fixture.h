// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/chime_engine.h"
#include "fakes.h"
#include "private_env.h"
#include "startup/alarms.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A loaded engine on a fake clock, fake keys, a scripted message box and a recording sound.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.settings.sonheures = "beep";
        state.settings.sondemis = "beep";
        state.settings.sonquarts = "beep";
        state.forms.setFactory(startup::FormId::Form3,
                               [this] { return std::make_unique<engine::Form3>(state); });
        state.forms.setFactory(startup::FormId::Form4,
                               [this] { return std::make_unique<fakes::StubForm>(welcomeShown); });
        state.forms.load(startup::FormId::Form3);
    }

    void TearDown() override
    {
        // Let unloaded windows go, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new engine, as after a restart: nothing of the last one's minutes is remembered.
    void restartEngine()
    {
        state.forms.unload(startup::FormId::Form3);
        EngineTest::TearDown();
        state.forms.load(startup::FormId::Form3);
    }

    engine::Form3& engine() { return *state.forms.find<engine::Form3>(startup::FormId::Form3); }

    void loadAlarms(const std::string& keys) { testenv::loadAlarms(state.alarms, keys); }

    // Runs Timer2 until it stops (or a safe maximum) and returns the sounds it made.
    std::vector<std::string> runStrokes()
    {
        for (int i = 0; i < 20 && engine().Timer2.ticking(); ++i)
            engine().Timer2_Timer();
        return sounds();
    }

    const std::vector<std::string>& sounds() const { return program.sound.calls; }

    fakes::FakeProgram program;
    startup::ProgramState& state = program.state;
    int welcomeShown = 0;
};
