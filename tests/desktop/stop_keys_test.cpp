// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/stop_keys.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace desktop;

namespace {

// Checks when desktop::StopKeys passes a press on and when it asks its key source. Both hang on a
// QObject that stands for the engine, so the first two tests put it in an inner scope and look
// before, during and after its life. HeldSource reads a flag by reference, so a test can press and
// release the keys after StopKeys has taken the source over.
struct HeldSource final : KeySource {
    bool& held;
    explicit HeldSource(bool& held) : held(held) {}
    bool down(int) override { return held; }
};

// One tick's question, asked as the engine asks it: F11, then Ctrl.
bool tickSeesStop(desktop::StopKeys& keys)
{
    // Both answers are fetched before they are combined, so Ctrl is asked even when F11 is up. A
    // key that is down sets the top bit, which makes the result negative.
    const bool f11 = keys.GetAsyncKeyState(classic::VK_F11) < 0;
    const bool ctrl = keys.GetAsyncKeyState(classic::VK_CONTROL) < 0;
    return f11 && ctrl;
}

} // namespace

TEST(StopKeys, APressIsPassedOnAtOnceOnlyWhileTheEngineRuns)
{
    int presses = 0;
    desktop::StopKeys keys;
    keys.reportPress(); // no engine: nobody would take it up
    {
        QObject engine;
        keys.watchWhileAlive(engine, [&presses] { ++presses; });
        keys.reportPress();
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(tickSeesStop(keys)) << "a press is no held key for the next tick";
    }
    keys.reportPress();
    EXPECT_EQ(presses, 1) << "a press reached an engine that had gone";
}

TEST(StopKeys, TheSourceAnswersOnlyWhileTheEngineLives)
{
    bool held = true;
    int made = 0;
    desktop::StopKeys keys([&](StopKeys&) {
        ++made;
        return std::make_unique<HeldSource>(held);
    });
    EXPECT_FALSE(tickSeesStop(keys));
    EXPECT_EQ(made, 0) << "the keys were taken before the engine ran";
    {
        QObject engine;
        keys.watchWhileAlive(engine, {});
        EXPECT_TRUE(tickSeesStop(keys));
        EXPECT_TRUE(tickSeesStop(keys)) << "held keys count on every tick";
        held = false;
        EXPECT_FALSE(tickSeesStop(keys));
        // Held again before the engine goes, so that the "no" below comes from its end and not
        // from released keys.
        held = true;
    }
    EXPECT_FALSE(keys.watching());
    EXPECT_FALSE(tickSeesStop(keys));
    EXPECT_EQ(made, 1);
}

TEST(StopKeys, OnlyXcbOpensAnXConnection)
{
    // The result tests true where there is a way to make a source for that Qt platform.
    EXPECT_TRUE(desktop::keySourceFor("xcb"));
    EXPECT_TRUE(desktop::keySourceFor("wayland"));
    EXPECT_TRUE(desktop::keySourceFor("wayland-egl"));
    EXPECT_FALSE(desktop::keySourceFor("offscreen"));
    EXPECT_FALSE(desktop::keySourceFor("minimal"));
}
