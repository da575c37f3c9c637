// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "../sound_windows_fixture.h"
#include "window_fixture.h"

#include "windows/chooser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <functional>

// Drives the alarm frames' fields with key, mouse and focus events, then reads back their text,
// the focus, the message boxes and the help line. Where focus matters a test first waits for the
// window to be active, since Qt gives the keyboard focus in the active window. Leaving a time
// field is checked once pending events are processed, so the helper for it ends by processing
// them. For sounds, a click records the frame in state.SoundSlot and pops up a menu, whose actions
// then play that frame's sound or open the chooser for it.
TEST_F(DailyAlarmsTest, HourFieldTakesOnlyDigitsWhileTheMinuteFieldTakesAnything)
{
    open();
    // A free slot shows "0", which is cleared so that the typed characters alone make up the text.
    hour(0).clear();
    QTest::keyClicks(&hour(0), "a1:-");
    QTest::keyClicks(&hour(0), "2");
    EXPECT_EQ(hour(0).text(), "12");
    // Backspace has to get past the digit filter, or a wrong digit could not be removed: "12"
    // becomes "1".
    QTest::keyClick(&hour(0), Qt::Key_Backspace);
    EXPECT_EQ(hour(0).text(), "1");
    // Control characters are dropped: Ctrl+V pastes nothing.
    QApplication::clipboard()->setText("99");
    // The clipboard holds digits, which the digit rule alone would let in, so an unchanged "1"
    // shows that the shortcut itself does nothing.
    QTest::keyClick(&hour(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hour(0).text(), "1");
    // At most two characters.
    QTest::keyClicks(&hour(0), "234");
    // The field held "1": the 2 fits, while the 3 and the 4 are dropped.
    EXPECT_EQ(hour(0).text(), "12");
    // Ctrl+A selects, so what is typed next replaces the hour.
    QTest::keyClick(&hour(0), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(hour(0).selectedText(), "12");
    QTest::keyClicks(&hour(0), "7");
    EXPECT_EQ(hour(0).text(), "7");

    // Letters and signs stay in the minute field as typed; Modify is what refuses a text like
    // "ab".
    minute(0).clear();
    QTest::keyClicks(&minute(0), "a-");
    EXPECT_EQ(minute(0).text(), "a-");
}

// Entered by a click, or given the focus back by the program, a time field's first typed
// character replaces the "0" it shows, as Tab's selection does; a later click places the cursor.
TEST_F(DailyAlarmsTest, AClickOrAFirstKeyReplacesWhatATimeFieldShows)
{
    open();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    nom(0).setText(QStringLiteral("Click test"));
    QTest::mouseClick(&hour(0), Qt::LeftButton);
    // The click selects the "0". Were it kept with the cursor behind it, the 1 would make "01" and
    // the 3 would find the hour field full.
    QTest::keyClicks(&hour(0), "13");
    QTest::mouseClick(&minute(0), Qt::LeftButton);
    QTest::keyClicks(&minute(0), "30");
    modify(0).click();
    QCoreApplication::processEvents();
    EXPECT_EQ(listItems(), std::vector<std::string>{"13-30  Click test"});

    // One way of entering a field that shows "0": what is typed next, and what the field must then
    // show.
    struct Case {
        const char* what;
        std::function<void(QLineEdit&)> enter;
        const char* typed;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"focus set by the program", [](QLineEdit& f) { f.setFocus(Qt::OtherFocusReason); }, "7",
         "7"},
        {"Tab", [](QLineEdit& f) { f.setFocus(Qt::TabFocusReason); }, "7", "7"},
        {"an arrow first edits",
         [](QLineEdit& f) {
             // End drops the selection and puts the cursor behind the "0", so the 7 is appended.
             f.setFocus(Qt::OtherFocusReason);
             QTest::keyClick(&f, Qt::Key_End);
         },
         "7", "07"},
        {"a second click places the cursor",
         [](QLineEdit& f) {
             // The first click gives the focus and selects; the second, near the right edge, puts
             // the cursor behind the "0".
             QTest::mouseClick(&f, Qt::LeftButton);
             QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(f.width() - 2, f.height() / 2));
         },
         "7", "07"},
    };
    for (QLineEdit* field : {&hour(1), &minute(1)})
        for (const Case& c : cases) {
            SCOPED_TRACE((field->objectName() + " " + c.what).toStdString());
            // The focus must leave the field between cases: Qt sends no focus-in event to a widget
            // that already has the focus, so enter would test nothing.
            nom(1).setFocus();
            field->setText(QStringLiteral("0"));
            c.enter(*field);
            QTest::keyClicks(field, c.typed);
            EXPECT_EQ(field->text(), c.shown);
        }
}

// Leaves a field for the first frame's name field, so a test can tell a focus that was taken back
// from one that moved on.
class LeavingFieldTest : public DailyAlarmsTest {
protected:
    // Types a text into a field, moves the focus to the name field and lets the check run.
    void leave(QLineEdit& field, const QString& text)
    {
        // The focus comes before the text, so this field is the one being left when the name field
        // takes over.
        field.setFocus();
        field.setText(text);
        nom(0).setFocus();
        QCoreApplication::processEvents();
    }
};

// Leaving complains only of numbers past 23 hours or 59 minutes. Empty text, letters and a
// negative minute pass here; Modify judges them later, and accepts -5.
TEST_F(LeavingFieldTest, FieldBeyondTheClockComplainsAndTakesTheFocusBack)
{
    open();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    struct Case {
        QLineEdit* field;
        QString text;
        bool complains;
    };
    // A refused field keeps both its bad text and the focus, so the row after it uses the same
    // field and overwrites the text before leaving again: "24" is followed by "23", "60" by "59".
    const std::vector<Case> cases = {
        {&hour(1), "24", true},    {&hour(1), "23", false},   {&minute(2), "60", true},
        {&minute(2), "59", false}, {&minute(2), "-5", false}, {&minute(2), "ab", false},
        {&hour(1), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.field->objectName() + " " + c.text).toStdString());
        program.box.shown.clear();
        leave(*c.field, c.text);
        if (c.complains) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR !"});
            EXPECT_EQ(program.box.shown[0].style, 0);
            EXPECT_TRUE(c.field->hasFocus());
            // The bare box is the design's; the help line says which field and why.
            const QString which = c.field == &hour(1) ? "Alarm 2, hour:" : "Alarm 3, minute:";
            // Frames count from 0 and alarms from 1, so with the window unscrolled frame 1 is
            // alarm 2 and frame 2 is alarm 3.
            EXPECT_TRUE(helpLine().text().startsWith(which)) << helpLine().text().toStdString();
        } else {
            EXPECT_TRUE(program.box.shown.empty());
            EXPECT_TRUE(nom(0).hasFocus());
        }
        // The check leaves the text as typed, good or bad, so the user can correct it.
        EXPECT_EQ(c.field->text(), c.text);
    }
}

TEST_F(LeavingFieldTest, SwitchingToAnotherWindowIsNoLeaving)
{
    open();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    hour(0).setFocus();
    hour(0).setText("24");
    // The event is sent by hand with the reason Qt gives when the whole window loses activation,
    // so no second window is needed. The "24" would complain if the focus went to another field.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&hour(0), &out);
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.box.shown.empty());
}

class SoundFieldTest : public DailyAlarmsTest {
protected:
    // Clicks a sound field and closes the menu it pops up; returns whether a menu showed.
    bool clickSoundField(int i)
    {
        bool popped = false;
        // Armed before the click, so that it can fire even if the menu runs an event loop of its
        // own and holds up the click.
        QTimer::singleShot(0, [&popped] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                popped = true;
                menu->close();
            }
        });
        QTest::mouseClick(&sound(i), Qt::LeftButton);
        // Gives the timer its turn before popped, which it captured by reference, goes out of
        // scope.
        QCoreApplication::processEvents();
        return popped;
    }
};

TEST_F(SoundFieldTest, ClickPopsUpTheMenuForThatFrame)
{
    open(alarmKeys(3, "Tea", 16, 0, true, false, "/s/tea.wav"));
    EXPECT_TRUE(clickSoundField(2));
    // The slot is the frame's index from 0, not the alarm's number: alarm 3 stands in frame 2.
    EXPECT_EQ(state.SoundSlot, 2);
    EXPECT_TRUE(window().contex().ecouter().isEnabled());

    sound(1).clear();
    EXPECT_TRUE(clickSoundField(1));
    EXPECT_EQ(state.SoundSlot, 1);
    // With no sound named in the field there is nothing to listen to, so that action is disabled.
    EXPECT_FALSE(window().contex().ecouter().isEnabled());
    // Changing the sound still works from an empty field.
    window().contex().changer().trigger();
    EXPECT_EQ(state.SoundRequester, startup::SoundRequesterWindow::DailyAlarms);
    EXPECT_EQ(chooserShown, 1);
}

TEST_F(SoundFieldTest, ListenPlaysTheFieldThatTheSlotNames)
{
    const std::string tea = (testenv::root() / "tea.wav").string();
    soundwindows::writeSoundFile(tea);
    open(alarmKeys(1, "Tea", 16, 0, true, false, tea));
    clickSoundField(0);
    window().contex().ecouter().trigger();
    clickSoundField(1);
    window().contex().ecouter().trigger();
    // Each click moves the slot, so the same action first plays frame 0's file and then the "beep"
    // of frame 1, a free slot.
    EXPECT_EQ(program.sound.calls, (std::vector<std::string>{"wave:" + tea, "beep"}));
}

// A hand-edited path, or a file deleted since it was chosen, is marked in its frame.
TEST_F(SoundFieldTest, AMissingSoundIsMarkedInItsFrame)
{
    const std::string tea = (testenv::root() / "tea.wav").string();
    soundwindows::writeSoundFile(tea);
    open(alarmKeys(1, "Tea", 16, 0, true, false, tea)
         + alarmKeys(2, "Gone", 8, 0, true, false, "/s/gone.wav"));
    EXPECT_EQ(sound(0).accessibleDescription(), "");
    EXPECT_EQ(sound(1).accessibleDescription(), "The sound file /s/gone.wav cannot be found.");
    // A free slot holds "beep", a built-in sound and not a path, so it is not looked for on disk.
    EXPECT_EQ(sound(2).accessibleDescription(), "");
    EXPECT_NE(sound(1).palette().color(QPalette::Text), sound(0).palette().color(QPalette::Text));
}

TEST_F(SoundFieldTest, ChooserOpenedFromAFrameDeliversIntoThatFrame)
{
    // Registers the real chooser, so that its own OK button delivers the sound.
    state.forms.setFactory(startup::FormId::Form2,
                           [this] { return std::make_unique<windows::Form2>(state); });
    open(alarmKeys(2, "Tea", 16, 0, true, false, "/s/tea.wav"));
    clickSoundField(1);
    window().contex().changer().trigger();
    auto* chooser = state.forms.find<windows::Form2>(startup::FormId::Form2);
    ASSERT_NE(chooser, nullptr);
    chooser->findChild<QRadioButton*>("Option1(1)")->setChecked(true);
    chooser->findChild<QPushButton*>("Command1")->click();
    // OK unloads the chooser, so the chooser pointer must not be used from here on.
    EXPECT_FALSE(state.forms.isLoaded(startup::FormId::Form2));
    EXPECT_EQ(frame(1).sound, "beep");
    // Only the field changed: the alarm is saved by that frame's Modify.
    EXPECT_EQ(state.alarms[2].son, "/s/tea.wav");
}
