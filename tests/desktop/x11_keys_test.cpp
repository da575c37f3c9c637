// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/keys_x11.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace desktop;

namespace {

// A private X server for the test, and keys pressed on it as a person would.
struct X11KeysTest : ::testing::Test {
    QProcess server;

    void SetUp() override
    {
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "320x240x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server.waitForReadyRead(20000)) << "Xvfb did not start";
        const QByteArray number = server.readLine().trimmed();
        qputenv("DISPLAY", ":" + number);
    }
    void TearDown() override
    {
        server.terminate();
        server.waitForFinished(5000);
    }
    // Holds the keys for a while on the test's display; the events arrive meanwhile.
    static void press(QProcess& typist, const QString& keys, const QString& seconds = "2")
    {
        typist.start("xdotool", {"keydown", keys, "sleep", seconds, "keyup", keys});
    }
};

bool stopDown(desktop::X11StopKeys& keys)
{
    return keys.down(classic::VK_F11) && keys.down(classic::VK_CONTROL);
}

} // namespace

TEST_F(X11KeysTest, TheGrabSeesThePressAndTheRelease)
{
    // Each hold is reported once as it begins, however long the key repeats.
    int presses = 0;
    desktop::StopKeys stopKeys;
    stopKeys.watch(true, [&presses] { ++presses; });
    desktop::X11StopKeys keys(stopKeys);
    ASSERT_TRUE(keys.grabbed());
    // With Caps Lock on the keys still count.
    for (const bool capsLock : {false, true}) {
        if (capsLock)
            QProcess::execute("xdotool", {"key", "Caps_Lock"});
        QProcess typist;
        press(typist, "ctrl+F11");
        EXPECT_TRUE(QTest::qWaitFor([&] { return stopDown(keys); }, 5000))
            << "Caps Lock " << capsLock;
        EXPECT_EQ(presses, capsLock ? 2 : 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !keys.down(classic::VK_F11); }, 10000));
        typist.waitForFinished();
    }
    // F11 alone is not the stop keys, and stays with the focused program.
    QProcess typist;
    press(typist, "F11", "1");
    typist.waitForFinished();
    QTest::qWait(100);
    EXPECT_FALSE(keys.down(classic::VK_F11));
    EXPECT_EQ(presses, 2);
}

TEST_F(X11KeysTest, KeysHeldByAnotherProgramArePolled)
{
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    XGrabKey(other, XKeysymToKeycode(other, XK_F11), ControlMask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    desktop::StopKeys stopKeys;
    desktop::X11StopKeys keys(stopKeys);
    EXPECT_FALSE(keys.grabbed());
    EXPECT_FALSE(stopDown(keys));
    QProcess typist;
    press(typist, "ctrl+F11");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopDown(keys); }, 5000));
    typist.waitForFinished();
    EXPECT_FALSE(stopDown(keys));
    XCloseDisplay(other);
}
