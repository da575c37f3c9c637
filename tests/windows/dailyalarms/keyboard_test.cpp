// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"
#include "window_fixture.h"

#include "windows/dailyalarms_rules.h"

#include <QMenu>

// Without a mouse: the scroll bar takes the focus and its keys bring alarms 7 to 10 into the
// frames, whose fields a screen reader names by the alarm and the caption each stands under.
TEST_F(DailyAlarmsTest, EveryAlarmIsReachedAndNamedFromTheKeyboard)
{
    struct NameCase {
        std::int16_t langue;
        QString name, hour, minute, sound, list, shown;
    };
    for (const NameCase& c :
         {NameCase{0, "Alarm 10: name", "Alarm 10, hour", "Alarm 10, minute", "Alarm 10, sound",
                   "Named alarms", "Alarms 7 to 10 shown"},
          NameCase{1, "Alarme 10 : nom", "Alarme 10, heure", "Alarme 10, minute", "Alarme 10, son",
                   "Alarmes nommées", "Alarmes 7 à 10 affichées"},
          NameCase{7, "Alarme 10 : nom", "Alarme 10, heure", "Alarme 10, minute", "Alarme 10, son",
                   "Alarmes nommées", "Alarmes 7 à 10 affichées"}}) {
        SCOPED_TRACE(c.langue);
        state.settings.langue = c.langue;
        open();
        window().show();
        ASSERT_TRUE(scrollBar().focusPolicy() & Qt::TabFocus);
        scrollBar().setFocus();
        QTest::keyClick(&scrollBar(), Qt::Key_End);
        EXPECT_EQ(window().frameAlarm(3), 10);
        EXPECT_EQ(accessible::name(nom(3)), c.name);
        EXPECT_EQ(accessible::name(hour(3)), c.hour);
        EXPECT_EQ(accessible::name(minute(3)), c.minute);
        EXPECT_EQ(accessible::name(sound(3)), c.sound);
        EXPECT_TRUE(accessible::called(list()).startsWith(c.list));
        EXPECT_EQ(accessible::name(scrollBar()), c.shown);
        // A symbol for a caption would be said in place of the name.
        EXPECT_FALSE(accessible::labelledBy(hour(3), control<QLabel>("Label4", 3)));
        EXPECT_FALSE(accessible::labelledBy(sound(3), control<QLabel>("Label5", 3)));
        QTest::keyClick(&scrollBar(), Qt::Key_Home);
        EXPECT_EQ(accessible::name(nom(0)), QString(c.name).replace("10", "1"));
        state.forms.unload(startup::FormId::Form6);
    }
}

TEST_F(DailyAlarmsTest, SpaceOnASoundFieldOpensItsMenuBelowIt)
{
    open();
    window().show();
    QMenu& menu = window().contex().menu();
    QTest::keyClick(&sound(2), Qt::Key_Space);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(state.SoundSlot, 2);
    EXPECT_EQ(menu.activeAction(), &window().contex().changer());
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(chooserShown, 1);
    EXPECT_EQ(state.SoundRequester, startup::SoundRequesterWindow::DailyAlarms);
}

// The hint a mouse user reads on hovering an hour field reaches whoever arrives by the keyboard:
// as the field's description, on the help line as the field takes the focus, and again when a
// key is refused.
TEST_F(DailyAlarmsTest, TheHourHintReachesTheKeyboard)
{
    open();
    window().show();
    const QString hint = QString::fromStdString(windows::dailyalarms::HourHelp(0));
    EXPECT_EQ(accessible::description(hour(1)), hint);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    nom(0).setFocus();
    hour(1).setFocus(Qt::TabFocusReason);
    EXPECT_EQ(helpLine().text(), hint);
    nom(0).setText(QStringLiteral("Tea")); // the help line turns to the name's
    ASSERT_NE(helpLine().text(), hint);
    hour(1).setText(QStringLiteral("7"));
    QTest::keyClick(&hour(1), Qt::Key_X);
    EXPECT_EQ(hour(1).text(), "7");
    EXPECT_EQ(helpLine().text(), hint);
}
