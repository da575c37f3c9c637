// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QMenu>

using startup::FormId;

// Saving alarm 2 alone puts a filled frame between free ones: a free slot shows no name, 0 for
// both times, unticked boxes and "beep".
TEST_F(DailyAlarmsTest, OpensOnAlarmsOneToFourWithFreeSlotsBlank)
{
    open(alarmKeys(2, "Wake up", 7, 5, true, true, "/sounds/ring.wav"));
    EXPECT_EQ(scrollBar().value(), 0);
    // Ten alarms in four frames leave 10 - 4 = 6 steps; at 6 the frames show alarms 7 to 10.
    EXPECT_EQ(scrollBar().maximum(), 6);
    EXPECT_EQ(frame(0), (FrameView{"#1", "", "0", "0", false, false, "beep"}));
    EXPECT_EQ(frame(1), (FrameView{"#2", "Wake up", "7", "5", true, true, "/sounds/ring.wav"}));
    EXPECT_EQ(frame(3).caption, "#4");
    EXPECT_EQ(listItems(), std::vector<std::string>{"07-05  Wake up"});
    EXPECT_EQ(list().currentIndex(), -1);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().size(), QSize(525, 385));
}

TEST_F(DailyAlarmsTest, CaptionsFollowTheLanguageAndKeepTheDesignTextsOtherwise)
{
    struct Case {
        std::int16_t langue;
        QString title, label1, label2, close, affich, actif, snd, modify, restore;
    };
    // Language 5 is one the window has no texts for: its labels and buttons stay French as
    // designed, and the title stays "Form6".
    const std::vector<Case> cases = {
        {0, "Daily alarms", "Daily alarms", "A freeware of Ostrel Vandrecke", "Close",
         "Display a message-box", "Active alarme", "Snd :", "Modify", "Restore"},
        {1, "Alarmes quotidiennes", "Alarmes quotidiennes", "Un freeware de Ostrel Vandrecke",
         "Fermer", "Afficher un message", "Alarme active", "Son :", "Modifier", "Restaurer"},
        {5, "Form6", "Alarmes quotidiennes", "Un freeware de Ostrel Vandrecke", "Fermer",
         "Afficher un message", "Alarme active", "Son :", "Modifier", "Restaurer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.langue);
        state.settings.langue = c.langue;
        open();
        EXPECT_EQ(window().windowTitle(), c.title);
        EXPECT_EQ(control<QLabel>("Label1").text(), c.label1);
        EXPECT_EQ(control<QLabel>("Label2").text(), c.label2);
        EXPECT_EQ(control<QLabel>("Label3").text(), "Horlobronzix");
        EXPECT_EQ(control<QPushButton>("Command3").text(), c.close);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(message(i).text(), c.affich);
            EXPECT_EQ(active(i).text(), c.actif);
            EXPECT_EQ(control<QLabel>("Label5", i).text(), c.snd);
            EXPECT_EQ(modify(i).text(), c.modify);
            EXPECT_EQ(restore(i).text(), c.restore);
            EXPECT_EQ(control<QLabel>("Label4", i).text(), "H      M");
        }
        // The popup menu is French in every language.
        QMenu& menu = window().contex().menu();
        ASSERT_EQ(menu.actions().size(), 2);
        EXPECT_EQ(menu.actions()[0]->text(), "Changer le son");
        EXPECT_EQ(menu.actions()[1]->text(), "Ecouter le son");
        // The window has to go before the next pass, so that open() builds a new one that takes
        // its captions from the new language.
        state.forms.unload(FormId::Form6);
    }
}

// The colour belongs to the alarm's number and not to the frame, so one step of scrolling changes
// the colour of each frame.
TEST_F(DailyAlarmsTest, OddAndEvenAlarmsSwapColoursWhenTheFramesScroll)
{
    open();
    // The constants in the trailing comments hold blue in the high byte and red in the low one,
    // the reverse of QColor's arguments: FFFF00 there is red 00, green FF, blue FF here.
    const QColor odd(0x00, 0xFF, 0xFF); // &H00FFFF00&
    const QColor even(0xFF, 0xFF, 0xC0); // &H00C0FFFF&
    // A frame and its two check boxes are coloured separately, so all three are compared. The
    // check boxes are asked for their own background role, which need not be Window.
    auto colours = [this](int i) {
        return std::vector<QColor>{
            control<QGroupBox>("Frame1", i).palette().color(QPalette::Window),
            message(i).palette().color(message(i).backgroundRole()),
            active(i).palette().color(active(i).backgroundRole())};
    };
    // At the top, one step down, and at the bottom, where alarms 9 and 10 show.
    for (int scroll : {0, 1, windows::dailyalarms::kScrollMaximum}) {
        scrollBar().setValue(scroll);
        for (int i = 0; i < 4; ++i) {
            // With scroll 1, frame 0 shows alarm 1 + 0 + 1 = 2, an even one, where it showed alarm
            // 1 before.
            const int alarm = scroll + i + 1;
            EXPECT_EQ(frame(i).caption, "#" + std::to_string(alarm));
            EXPECT_EQ(colours(i), std::vector<QColor>(3, alarm % 2 == 1 ? odd : even)) << alarm;
        }
    }
}

TEST_F(DailyAlarmsTest, ScrollBarStopsAtTheLastFourAlarms)
{
    open();
    // Ten steps are more than the six there are, so the last ones push against the end.
    for (int i = 0; i < 10; ++i)
        scrollDownOne();
    EXPECT_EQ(scrollBar().value(), 6);
    EXPECT_EQ(frame(3).caption, "#10");
    // The trough moves by one alarm too.
    scrollBar().triggerAction(QAbstractSlider::SliderPageStepSub);
    // From 6 a page step goes to 5, whose first frame is alarm 6; a page of four frames would have
    // shown #3.
    EXPECT_EQ(frame(0).caption, "#6");
}

TEST_F(DailyAlarmsTest, HelpLineExplainsTheNameAndHourFields)
{
    state.settings.langue = 1;
    open();
    // Four free slots fill no name, so nothing has replaced the first text yet.
    EXPECT_EQ(helpLine().text(), "---");
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent straight to the field, so the test does not depend on where the real pointer is.
    QCoreApplication::sendEvent(&hour(2), &move);
    EXPECT_EQ(helpLine().text(), "Tapez dans ce champ l'heure de l'alarme");
    // Typing changes the name's text, and that change is what turns the help line to the name's
    // hint.
    QTest::keyClicks(&nom(3), "T");
    EXPECT_EQ(helpLine().text(), "Tapez dans ce champ le nom de l'alarme");
}

TEST_F(DailyAlarmsTest, HelpLineOfAnUnknownLanguageIsEmptyAndNamesFilledOnLoadCount)
{
    state.settings.langue = 7;
    open(alarmKeys(1, "Tea", 16, 0));
    // Filling in "Tea" on load is a change of name too, so the "---" has already given way to this
    // language's hint, which is empty.
    EXPECT_EQ(helpLine().text(), "");
}

TEST_F(DailyAlarmsTest, CloseShowsTheWelcomeWindowAndUnloadsWithoutSaving)
{
    open(alarmKeys(1, "Tea", 16, 0));
    // An edit lives in the frame's fields until Modify, so closing must leave both the alarm table
    // and the file with "Tea".
    edit(0, "Coffee", "8", "0");
    control<QPushButton>("Command3").click();
    EXPECT_EQ(welcomeShown, 1);
    EXPECT_FALSE(state.forms.isLoaded(FormId::Form6));
    EXPECT_EQ(state.alarms[1].nom, "Tea");
    EXPECT_EQ(settingsFile().find("Coffee"), std::string::npos);
}

TEST_F(DailyAlarmsTest, CloseBoxUnloadsWithoutShowingTheWelcomeWindow)
{
    open();
    // Closes the window itself without the Close button, whose click is what brings up the welcome
    // window.
    window().close();
    EXPECT_EQ(welcomeShown, 0);
    EXPECT_FALSE(state.forms.isLoaded(FormId::Form6));
}
