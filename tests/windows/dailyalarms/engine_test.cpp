// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "engine/chime_engine.h"

// The engine runs beside the window: an alarm saved there fires on the engine's next tick,
// with no restart, because the save goes through the file and LoadAlarm into the shared table.
TEST_F(DailyAlarmsTest, SavedAlarmFiresOnTheRunningEnginesNextTick)
{
    state.forms.setFactory(startup::FormId::Form3,
                           [this] { return std::make_unique<engine::Form3>(state); });
    open();
    auto& engine = dynamic_cast<engine::Form3&>(state.forms.load(startup::FormId::Form3));
    program.clock.set(7, 30, 4);
    engine.Timer1_Timer();
    ASSERT_TRUE(program.sound.calls.empty());

    edit(2, "Wake up", "7", "30");
    active(2).setChecked(true);
    message(2).setChecked(true);
    window().setSoundField(2, "/s/ring.wav");
    modify(2).click();
    ASSERT_TRUE(program.box.shown.empty());

    engine.Timer1_Timer();
    EXPECT_EQ(program.sound.calls, std::vector<std::string>{"wave:/s/ring.wav"});
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Wake up");
    EXPECT_EQ(program.box.shown[0].title, "HORLOBRONZIX  7:30");
}
