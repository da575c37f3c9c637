// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

namespace {

// Alarms 1, 7 and 9 named, listed in this order by time.
std::string threeAlarms()
{
    return alarmKeys(1, "One", 6, 0) + alarmKeys(7, "Seven", 7, 0) + alarmKeys(9, "Nine", 9, 0);
}

} // namespace

// Names compare exactly: "One", "one" and a quoted "One " (its blank kept) at the same time
// are three alarms, and each item brings its own.
TEST_F(DailyAlarmsTest, ChoosingAnItemShowsItsAlarmInTheTopFrameOrAmongTheLastFour)
{
    open(alarmKeys(1, "One", 6, 0) + alarmKeys(2, "\"One \"", 6, 0) + alarmKeys(3, "Three", 7, 5)
         + alarmKeys(4, "one", 6, 0) + alarmKeys(7, "Seven", 7, 0) + alarmKeys(8, "Late", 7, -5)
         + alarmKeys(9, "Nine", 9, 0) + alarmKeys(10, "Ten", 10, 0));
    struct Case {
        const char* item;
        int alarm, scroll;
    };
    for (const Case& c :
         {Case{"09-00  Nine", 9, 6}, Case{"06-00  One", 1, 0}, Case{"07-00  Seven", 7, 6},
          Case{"07--5  Late", 8, 6}, Case{"10-00  Ten", 10, 6}, Case{"07-05  Three", 3, 2},
          Case{"06-00  one", 4, 3}, Case{"06-00  One ", 2, 1}}) {
        SCOPED_TRACE(c.item);
        const int index = list().findText(QString::fromUtf8(c.item));
        ASSERT_GE(index, 0);
        choose(index);
        EXPECT_EQ(scrollBar().value(), c.scroll);
        EXPECT_EQ(frame(c.alarm - 1 - c.scroll).caption, "#" + std::to_string(c.alarm));
    }
}

TEST_F(DailyAlarmsTest, ChoiceThatLeavesTheScrollBarWhereItIsKeepsEveryEdit)
{
    open(threeAlarms());
    scrollBar().setValue(6);
    for (int i = 0; i < 4; ++i)
        nom(i).setText(QStringLiteral("edit %1").arg(i));
    choose(2); // alarm 9, already in view
    choose(1); // alarm 7, already in view
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame(i).name, "edit " + std::to_string(i));
}

TEST_F(DailyAlarmsTest, ScrollingByOneLosesWhatWasTyped)
{
    open(threeAlarms());
    edit(1, "Typed", "5", "5");
    scrollDownOne();
    scrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(frame(1), (FrameView{"#2", "", "0", "0", false, false, "beep"}));
}

TEST_F(DailyAlarmsTest, IdenticalItemsBothBringTheFirstAlarmIntoView)
{
    open(alarmKeys(4, "Tea", 16, 0) + alarmKeys(8, "Tea", 16, 0));
    ASSERT_EQ(listItems(), (std::vector<std::string>{"16-00  Tea", "16-00  Tea"}));
    for (int item : {1, 0}) {
        scrollBar().setValue(6);
        choose(item);
        EXPECT_EQ(scrollBar().value(), 3);
        EXPECT_EQ(frame(0).caption, "#4");
    }
}

TEST_F(DailyAlarmsTest, HandEditedHourOfThreeDigitsIsListedButFoundNowhere)
{
    open(alarmKeys(2, "Odd", 123, 5));
    ASSERT_EQ(listItems(), std::vector<std::string>{"123-05  Odd"});
    // The frame shows the hour whole, and Modify will not save a cut-down hour for it.
    EXPECT_EQ(frame(1).hour, "123");
    modify(1).click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR !!"});
    // Typing stays limited: deleting a digit brings the field back to two characters.
    hour(1).end(false);
    QTest::keyClick(&hour(1), Qt::Key_Backspace);
    QTest::keyClicks(&hour(1), "4");
    EXPECT_EQ(frame(1).hour, "12");
    scrollBar().setValue(1);
    nom(0).setText("kept");
    choose(0);
    EXPECT_EQ(scrollBar().value(), 1);
    EXPECT_EQ(frame(0).name, "kept");
}

TEST_F(DailyAlarmsTest, RestoreRefillsOnlyItsOwnFrame)
{
    open(alarmKeys(1, "Tea", 16, 0) + alarmKeys(2, "Coffee", 8, 0));
    edit(0, "x", "1", "2");
    message(0).setChecked(true);
    sound(0).setText("/s/a.wav");
    edit(1, "y", "3", "4");
    restore(0).click();
    EXPECT_EQ(frame(0), (FrameView{"#1", "Tea", "16", "0", false, true, "beep"}));
    EXPECT_EQ(frame(1).name, "y");
}
