// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "windows/tray.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

using windows::nextChime;

namespace {

// Checks which minute chimes next and how the panel icon tells it. The first test feeds nextChime
// a table of settings and times, with chimes() and text() keeping its rows short. The others build
// a PanelIcon over a FakeProgram and look at its tooltip, its menu actions and its life, which
// ends with the engine object. Where the tooltip matters, the language and the clock are set
// before the icon is built.
startup::Settings chimes(int carheures, int cardemis, int carquarts, int actifs = 0)
{
    startup::Settings s;
    s.carheures = static_cast<std::int16_t>(carheures);
    s.cardemis = static_cast<std::int16_t>(cardemis);
    s.carquarts = static_cast<std::int16_t>(carquarts);
    s.actifs = static_cast<std::int16_t>(actifs);
    return s;
}

// Numbers are not padded, so three o'clock reads "15:0" in the table, and a result without a time
// reads "none".
std::string text(const std::optional<base::TimeOfDay>& t)
{
    return t ? std::to_string(t->hour) + ":" + std::to_string(t->minute) : "none";
}

} // namespace

TEST(NextChime, TheFirstMinuteAfterNowThatSounds)
{
    struct Case {
        startup::Settings settings;
        base::TimeOfDay now;
        std::string next;
    };
    // The search starts at the minute after now and drops the seconds: 14:44:59 gives 14:45, but
    // 14:30:00 skips its own half hour and also gives 14:45. With the hour chime off, 14:50 passes
    // over 15:00 to 15:15. After 23:59 it goes on at midnight.
    const std::vector<Case> cases = {
        {chimes(0, 0, 0), {14, 0, 30}, "15:0"}, // the minute that sounds now is past
        {chimes(0, 0, 0), {23, 59, 59}, "0:0"},
        {chimes(0, 1, 0), {14, 10, 0}, "14:30"},
        {chimes(1, 1, 1), {14, 30, 0}, "14:45"},
        {chimes(2, 0, 1), {14, 44, 59}, "14:45"},
        {chimes(3, 0, 1), {14, 50, 0}, "15:15"}, // no hour chime outside 0 to 2
        {chimes(3, 0, 0), {14, 50, 0}, "none"},
        {chimes(0, 1, 1, 1), {14, 50, 0}, "none"}, // silenced
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(nextChime(c.settings, c.now)), c.next)
            << c.now.hour << ":" << c.now.minute << ":" << c.now.second;
}

TEST(PanelIcon, TellsTheNextChimeAndOffersTheStopQuestionAndTheWelcomeWindow)
{
    for (const std::int16_t langue : std::initializer_list<std::int16_t>{0, 1}) {
        fakes::FakeProgram p;
        int welcomeShown = 0;
        p.state.forms.setFactory(startup::FormId::Form4,
                                 [&] { return std::make_unique<fakes::StubForm>(welcomeShown); });
        p.state.settings.langue = langue;
        p.clock.set(14, 59, 10);
        int stopAsked = 0;
        QObject engine;
        windows::PanelIcon icon(
            p.state, [&] { ++stopAsked; }, engine);
        EXPECT_EQ(icon.toolTip(),
                  langue ? "Horlobronzix\nProchain carillon : 15:00"
                         : "Horlobronzix\nNext chime: 15:00");
        const auto actions = icon.menu().actions();
        // Asserted, not just expected, because the lines below index both actions.
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), langue ? "Arrêter Horlobronzix…" : "Stop Horlobronzix…");
        EXPECT_EQ(actions[1]->text(), "Welcome / Bienvenue");
        // The stop entry runs the callback given to the constructor, so the test only counts the
        // question and nothing has to be stopped.
        actions[0]->trigger();
        EXPECT_EQ(stopAsked, 1);
        actions[1]->trigger();
        EXPECT_EQ(welcomeShown, 1);
        // Offscreen there is no panel to take the icon.
        EXPECT_FALSE(icon.shown());
    }
}

TEST(PanelIcon, TheTooltipFollowsTheMomentItIsToldNotTheClock)
{
    fakes::FakeProgram p;
    p.state.settings.langue = 0;
    // The clock stays at 14:59:59 throughout. A tooltip worked out from it would say 15:00, while
    // 15:00:00 passed to refreshAt makes that chime the present one and 16:00 the next.
    p.clock.set(14, 59, 59);
    QObject engine;
    windows::PanelIcon icon(
        p.state, [] {}, engine);
    // The engine's tick for 15:00 runs before the clock shows it.
    icon.refreshAt(base::TimeOfDay{15, 0, 0});
    EXPECT_EQ(icon.toolTip(), "Horlobronzix\nNext chime: 16:00");
}

TEST(PanelIcon, GoesWithTheEngine)
{
    fakes::FakeProgram p;
    auto engine = std::make_unique<QObject>();
    // No delete follows the new, because destroying the engine deletes the icon. QPointer turns
    // null when its object is destroyed, which makes that visible without touching freed memory.
    QPointer<windows::PanelIcon> icon = new windows::PanelIcon(
        p.state, [] {}, *engine);
    engine.reset();
    EXPECT_TRUE(icon.isNull());
}
