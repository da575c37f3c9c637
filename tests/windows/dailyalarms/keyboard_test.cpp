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
        QString name, hour, minute, sound, list;
    };
    for (const NameCase& c :
         {NameCase{0, "Alarm 10: name", "hour", "minute", "sound", "Named alarms"},
          NameCase{1, "Alarme 10 : nom", "heure", "minute", "son", "Alarmes nommées"},
          NameCase{7, "Alarme 10 : nom", "heure", "minute", "son", "Alarmes nommées"}}) {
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
        EXPECT_EQ(accessible::called(list()), c.list);
        EXPECT_FALSE(accessible::name(scrollBar()).isEmpty());
        EXPECT_TRUE(accessible::labelledBy(hour(3), control<QLabel>("Label4", 3)));
        EXPECT_TRUE(accessible::labelledBy(sound(3), control<QLabel>("Label5", 3)));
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
