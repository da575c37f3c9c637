// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "../sound_windows_fixture.h"
#include "accessible.h"

#include "base/program.h"
#include "classic/messagebox.h"
#include "gnome_settings.h"
#include "startentry/start_entry.h"
#include "startup/main_program.h"
#include "startup/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <filesystem>

using soundwindows::WindowTest;
using startup::FormId;

namespace {

// Drives the configuration window (Form1) through its own widgets and checks what reaches the
// fields, state.settings, the settings file and the recorded sounds and message boxes. A test puts
// its starting values into state.settings or the files first, then calls open(), because the
// window fills its widgets when it loads. The lookup helpers go through form, so open() must run
// before them, and again once Form1 has been unloaded or closed. Command2 stores the edits,
// Command3 leaves without them, and Command1 switches the language on the spot.
struct Configuration : WindowTest {
    windows::Form1* form = nullptr;
    windows::Form1& open()
    {
        form = &config();
        return *form;
    }
    // Builds the object name from the index, so option(2) looks up "Option1(2)". The temporary
    // string lives until the end of the full expression, which keeps c_str() valid during the
    // lookup.
    QRadioButton& option(int i)
    {
        return child<QRadioButton>(*form, ("Option1(" + std::to_string(i) + ")").c_str());
    }
    QCheckBox& check(const char* name) { return child<QCheckBox>(*form, name); }
    QLineEdit& text(const char* name) { return child<QLineEdit>(*form, name); }
    QPushButton& button(const char* name) { return child<QPushButton>(*form, name); }
    // With no position given, QTest clicks the centre of the widget. Where the centre lies beyond
    // the part that answers, use tick() instead.
    void click(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton); }
    // A box wider than its caption answers on its caption only, as a user sees it.
    void tick(QCheckBox& box)
    {
        // The point is 8 pixels in from the left edge and halfway down: a box 20 high is clicked
        // at (8, 10).
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    }
    std::string settingsFile() const { return testenv::readFile("zvq123.ini"); }
};

TEST_F(Configuration, UnknownHourModeIsShownAsNoOptionAndWrittenBackWithTheOthersInOrder)
{
    // The option buttons stand for 0 to 2, so 7 matches none of them. OK then has no checked
    // button to read and must write the loaded value back instead of a default.
    state.settings.carheures = 7;
    state.settings.sonheures = "/sons/heure.wav";
    state.settings.sondemis = "beep";
    state.settings.sonquarts = "";
    open();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(option(i).isChecked()) << i;

    click(button("Command2"));
    // The whole file is compared, so this pins the order of the keys and the number format as well
    // as the values. A number that is not negative gets a space after the equals sign, -1 has its
    // minus sign there, and sounds follow directly.
    EXPECT_EQ(settingsFile(),
              "[chimes]\n"
              "carheures= 7\n"
              "sonheures=/sons/heure.wav\n"
              "cardemis= 0\n"
              "sondemis=beep\n"
              "carquarts= 0\n"
              "sonquarts=\n" // an empty quarter sound stays empty while unticked
              "actifs= 0\n"
              "calmedebut=-1\n"
              "calmefin=-1\n"
              "calmeweekend= 0\n"
              "nepasderanger= 1\n"
              "volume= 100\n"
              "icone= 1\n"
              "annonce= 0\n");
    EXPECT_EQ(state.settings.carheures, 7);
    EXPECT_TRUE(loaded(FormId::Form4));
    EXPECT_FALSE(loaded(FormId::Form1));
}

TEST_F(Configuration, HourlyOptionsFormOneGroupAcrossTheFrame)
{
    state.settings.carheures = 1;
    open();
    EXPECT_TRUE(option(1).isChecked());
    EXPECT_FALSE(option(0).isChecked());

    // Qt makes radio buttons exclusive by themselves only among siblings with the same parent.
    // These have different parents, so each click across the frame's edge proves that the window
    // ties them together itself.
    click(option(2)); // lies on the window, while Option1(0) lies in the frame
    EXPECT_TRUE(option(2).isChecked());
    EXPECT_FALSE(option(1).isChecked());
    click(option(0));
    EXPECT_TRUE(option(0).isChecked());
    EXPECT_FALSE(option(2).isChecked());
    click(option(0)); // a selected option stays selected
    EXPECT_TRUE(option(0).isChecked());
    click(option(2));

    click(button("Command2"));
    EXPECT_NE(settingsFile().find("carheures= 2\n"), std::string::npos);
    EXPECT_EQ(state.settings.carheures, 2);
}

TEST_F(Configuration, ScreenReadersHearTheHourlyOptionsAsOneGroupAndEachFieldByItsCaption)
{
    struct NameCase {
        std::int16_t langue;
        std::vector<QString> names; // Text1, Text2, Text3, Combo1, Combo2, Slider1
    };
    // The names are matched to this list by index, so both must keep the same order, and a field
    // added here needs a name in each case.
    const char* const fields[] = {"Text1", "Text2", "Text3", "Combo1", "Combo2", "Slider1"};
    for (const NameCase& c :
         {NameCase{0,
                   {"Every hour play the following sound :",
                    "Every half-hour play the following sound :",
                    "Every quarter play the following sound :", "Quiet hours, from, 22:00",
                    "to, 07:00", "Volume :"}},
          NameCase{1,
                   {"Toutes les heures, jouer le son suivant :",
                    "Toutes les demi-heures, jouer le son suivant :",
                    "Toutes les quart-heures, jouer le son suivant :", "Heures calmes, de, 22:00",
                    "à, 07:00", "Volume :"}},
          // A language the settings do not name: the design's French.
          NameCase{7,
                   {"Toutes les heures, jouer le son suivant :",
                    "Toutes les demi-heures, jouer le son suivant :",
                    "Toutes les quart-heures, jouer le son suivant :", "Heures calmes, de, 22:00",
                    "à, 07:00", "Volume :"}}}) {
        // Must be set before open(), because the window takes its captions from this value while
        // loading.
        state.settings.langue = c.langue;
        open();
        for (std::size_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ(accessible::called(child<QWidget>(*form, fields[i])), c.names[i])
                << fields[i] << " langue " << c.langue;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(accessible::role(option(i)), QAccessible::RadioButton) << i;
        // Without this the next pass would look at a window loaded for the previous language.
        state.forms.unload(FormId::Form1);
    }
    // langue is still 7 from the last pass, so the names expected below are the French ones.
    open();
    // An hour list's caption follows its hour.
    auto& to = child<QComboBox>(*form, "Combo2");
    // In the hour lists the index is the hour itself, so index 8 reads 08:00.
    to.setCurrentIndex(8);
    EXPECT_EQ(accessible::called(to), "à, 08:00");
    EXPECT_TRUE(
        accessible::labelledBy(child<QWidget>(*form, "Slider1"), child<QLabel>(*form, "Label5")));
    auto& picture = child<QLabel>(*form, "Picture1");
    EXPECT_FALSE(accessible::name(picture).isEmpty());
    EXPECT_FALSE(accessible::description(picture).isEmpty());
}

// Space, the Menu key and Shift+F10 open a sound field's menu where the field is, its first item
// chosen; Return in it opens the chooser for that field.
TEST_F(Configuration, KeysOpenASoundFieldsMenuAsAContextMenuOpens)
{
    // Text3 is hidden while the half-hour box is clear, so the box is ticked to have all three
    // sound fields on show.
    state.settings.cardemis = 1;
    open();
    form->show();
    auto& menu = child<QMenu>(*form, "Contex");
    struct KeyCase {
        const char* field;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int16_t slot;
    };
    for (const KeyCase& c : {KeyCase{"Text1", Qt::Key_Space, Qt::NoModifier, 1},
                             KeyCase{"Text2", Qt::Key_Menu, Qt::NoModifier, 2},
                             KeyCase{"Text3", Qt::Key_F10, Qt::ShiftModifier, 3}}) {
        // Cleared on each pass so that a slot left by the case before cannot satisfy the check.
        state.SoundSlot = 0;
        QTest::keyClick(&text(c.field), c.key, c.modifiers);
        EXPECT_TRUE(menu.isVisible()) << c.field;
        EXPECT_EQ(state.SoundSlot, c.slot);
        // ASSERT rather than EXPECT, since the next line dereferences the action.
        ASSERT_NE(menu.activeAction(), nullptr);
        EXPECT_EQ(menu.activeAction()->objectName(), "changer");
        // Both heights are in screen coordinates: the menu is a window of its own, so the field's
        // top is mapped to the screen before they are compared.
        EXPECT_GE(menu.y(), text(c.field).mapToGlobal(QPoint(0, 0)).y()) << "below the field";
        menu.hide();
    }
    // F10 is listed here without Shift because only the combination may open the menu.
    for (Qt::Key other : {Qt::Key_A, Qt::Key_F10, Qt::Key_Down}) {
        QTest::keyClick(&text("Text1"), other);
        EXPECT_FALSE(menu.isVisible()) << other;
    }
    // Text1 is slot 1, and "changer" is already active when the menu opens, so Return alone must
    // reach the chooser with that slot still set.
    QTest::keyClick(&text("Text1"), Qt::Key_Space);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_TRUE(loaded(FormId::Form2));
    EXPECT_EQ(state.SoundRequester, startup::SoundRequesterWindow::Configuration);
    EXPECT_EQ(state.SoundSlot, 1);
}

TEST_F(Configuration, QuarterBoxTickedWhileHalfHourIsClearStaysHiddenAndIsKept)
{
    state.settings.cardemis = 0;
    // Clicking cannot produce this pair, since clearing the half-hour box clears the quarter box
    // too; it can only come from stored settings. Loading hides the quarter box but leaves its
    // tick, and OK writes that tick back.
    state.settings.carquarts = 1;
    state.settings.sondemis = "/sons/demi.wav";
    open();
    EXPECT_TRUE(check("Check2").isChecked());
    EXPECT_TRUE(check("Check2").isHidden());
    EXPECT_TRUE(text("Text3").isHidden());
    EXPECT_FALSE(text("Text3").isEnabled());
    // The half-hour field stays usable although its box is clear.
    EXPECT_TRUE(text("Text2").isEnabled());
    EXPECT_EQ(text("Text2").text(), "/sons/demi.wav");
    click(text("Text2"));
    EXPECT_EQ(state.SoundSlot, 2);

    click(button("Command2"));
    EXPECT_NE(settingsFile().find("cardemis= 0\n"), std::string::npos);
    EXPECT_NE(settingsFile().find("carquarts= 1\n"), std::string::npos);
}

TEST_F(Configuration, ClearingHalfHourClearsQuarterAndRetickingShowsItClear)
{
    state.settings.cardemis = 1;
    state.settings.carquarts = 1;
    state.settings.sondemis = "/sons/demi.wav";
    state.settings.sonquarts = "/sons/quart.mid";
    open();
    // These are preconditions: a click toggles, so from another starting state the clicks below
    // would test the opposite of what they claim.
    ASSERT_TRUE(check("Check1").isChecked());
    ASSERT_FALSE(check("Check2").isHidden());
    ASSERT_TRUE(text("Text3").isEnabled());

    // A click does more than loading does: it also clears the quarter box and disables Text2,
    // while a window loaded with the half-hour box clear keeps both as they were.
    click(check("Check1"));
    EXPECT_TRUE(check("Check2").isHidden());
    EXPECT_FALSE(check("Check2").isChecked());
    EXPECT_FALSE(text("Text2").isEnabled());
    EXPECT_TRUE(text("Text3").isHidden());
    EXPECT_FALSE(text("Text3").isEnabled());

    // Ticking again brings the quarter box and its field back into view but does not restore the
    // lost tick. Text3 stays disabled until Check2 is ticked by hand.
    click(check("Check1"));
    EXPECT_FALSE(check("Check2").isHidden());
    EXPECT_FALSE(check("Check2").isChecked());
    EXPECT_FALSE(text("Text3").isHidden());
    EXPECT_FALSE(text("Text3").isEnabled());
    click(check("Check2"));
    EXPECT_TRUE(text("Text3").isEnabled());
    click(check("Check2"));
    EXPECT_TRUE(text("Text3").isEnabled()); // only the half-hour box disables it
}

TEST_F(Configuration, OkWritesBoxesAsNumbersAndSoundsFromTheFields)
{
    state.settings.cardemis = 1;
    state.settings.carquarts = 1;
    state.settings.sondemis = "/sons/demi.wav";
    state.settings.sonquarts = "/sons/quart.mid";
    open();
    click(check("Check1")); // clears the quarter box too
    click(check("Check3"));
    click(button("Command2"));
    const std::string file = settingsFile();
    // Both boxes end up as 0, yet both sound paths are still written: OK takes the paths from the
    // fields whether or not the box beside them is ticked.
    for (const char* line : {"cardemis= 0\n", "sondemis=/sons/demi.wav\n", "carquarts= 0\n",
                             "sonquarts=/sons/quart.mid\n", "actifs= 1\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    EXPECT_EQ(state.settings.actifs, 1);
    EXPECT_EQ(state.settings.carquarts, 0);
}

TEST_F(Configuration, EmptySoundBecomesBeepOnlyWhereItWouldPlay)
{
    // sondemis and sonquarts hold the values expected after OK; all three sounds start out empty.
    struct Case {
        bool halfHour, quarter;
        const char* sondemis;
        const char* sonquarts;
    };
    for (const Case c : {Case{true, true, "beep", "beep"}, Case{false, false, "", ""}}) {
        testenv::resetSettings();
        state.settings.cardemis = c.halfHour ? 1 : 0;
        state.settings.carquarts = c.quarter ? 1 : 0;
        state.settings.sonheures = state.settings.sondemis = state.settings.sonquarts = "";
        state.settings.actifs = 1;
        open();
        EXPECT_TRUE(check("Check3").isChecked());
        click(check("Check3"));
        click(button("Command2"));
        // The hourly sound turns into "beep" in both passes. The other two follow their boxes:
        // ticked gives "beep", clear leaves the text empty.
        EXPECT_EQ(state.settings.sonheures, "beep");
        EXPECT_EQ(state.settings.sondemis, c.sondemis);
        EXPECT_EQ(state.settings.sonquarts, c.sonquarts);
        EXPECT_NE(settingsFile().find("actifs= 0\n"), std::string::npos);
    }
}

TEST_F(Configuration, UnchangedOkWritesEverySoundBackByteForByte)
{
    struct Case {
        const char* description;
        // The bytes as they stand in the settings, while shown is the text the field makes of
        // them. OK must write the bytes, not an encoding of the text.
        std::string bytes;
        QString shown;
    };
    // None of these is valid UTF-8: e9 and c3 announce continuation bytes that do not follow, and
    // 9c cannot start a character. They are therefore shown by the Western code page, where 9c is
    // œ. A hex escape in C++ swallows every hex digit after it, so the character following one
    // here must not be 0 to 9 or a to f.
    for (const Case& c : {Case{"Latin-1", "r\xe9veil", QStringLiteral("réveil")},
                          Case{"Western code page", "c\x9cur", QStringLiteral("cœur")},
                          Case{"UTF-8 cut short", "caf\xc3", QStringLiteral("cafÃ")}}) {
        SCOPED_TRACE(c.description);
        testenv::resetSettings();
        state.settings.cardemis = state.settings.carquarts = 1;
        state.settings.sonheures = "/s/h-" + c.bytes + ".wav";
        state.settings.sondemis = "/s/d-" + c.bytes + ".wav";
        state.settings.sonquarts = "/s/q-" + c.bytes + ".mid";
        open();
        EXPECT_EQ(text("Text1").text(), "/s/h-" + c.shown + ".wav");
        EXPECT_EQ(text("Text3").toolTip(), "/s/q-" + c.shown + ".mid");
        // Nothing was edited, so each sound must come out as it went in. Encoding the shown text
        // anew would turn the single byte e9 into the two bytes c3 a9, and the path would no
        // longer name the same file.
        click(button("Command2"));
        const std::string file = settingsFile();
        for (const std::string& line :
             {"sonheures=/s/h-" + c.bytes + ".wav\n", "sondemis=/s/d-" + c.bytes + ".wav\n",
              "sonquarts=/s/q-" + c.bytes + ".mid\n"})
            EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
        EXPECT_EQ(state.settings.sonheures, "/s/h-" + c.bytes + ".wav");
    }
}

TEST_F(Configuration, FailedOkSaysSoOnceAndKeepsTheWindowAndItsEdits)
{
    struct Case {
        std::int16_t langue;
        const char* message;
    };
    for (const Case& c : {Case{0, "Error: the settings could not be saved!"},
                          Case{1, "Erreur : les réglages n'ont pas pu être enregistrés !"}}) {
        // The list of shown boxes grows over the whole test, so it is emptied for the count of one
        // to hold on the second pass.
        program.box.shown.clear();
        state.settings.langue = c.langue;
        // Starts clear on both passes, so that the click below always ticks the box.
        state.settings.actifs = 0;
        open();
        // Blocked only after the window has loaded, so the failure falls on the OK click alone.
        testenv::blockSettingsWrites();
        click(check("Check3"));
        form->setSoundField(1, "/s/new.wav");
        click(button("Command2"));
        ASSERT_EQ(program.box.shown.size(), 1u);
        EXPECT_EQ(program.box.shown[0].text, c.message);
        EXPECT_EQ(program.box.shown[0].style, 0);
        // A successful OK unloads Form1 and loads Form4. After a failure neither happens, and the
        // edits are still in the widgets for another try.
        EXPECT_TRUE(loaded(FormId::Form1));
        EXPECT_FALSE(loaded(FormId::Form4));
        EXPECT_TRUE(check("Check3").isChecked());
        EXPECT_EQ(text("Text1").text(), "/s/new.wav");
        click(button("Command3"));
        // Leaving through Command3 loads Form4. It has to go again, or the check that Form4 is not
        // loaded would fail on the next pass.
        state.forms.unload(FormId::Form4);
        testenv::resetSettings();
    }
}

TEST_F(Configuration, CancelAfterPickingSoundsStoresNothing)
{
    state.settings.sonheures = "/sons/old.wav";
    // Holds one key only, so any write by the window would add the others and show up in the exact
    // comparison below.
    const std::string before = "[chimes]\nsonheures=/sons/old.wav\n";
    testenv::writeFile("zvq123.ini", before);
    open();
    form->setSoundField(1, "/sons/new.wav");
    form->setSoundField(3, "beep");
    click(button("Command3"));
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(state.settings.sonheures, "/sons/old.wav");
    EXPECT_TRUE(loaded(FormId::Form4));
    EXPECT_FALSE(loaded(FormId::Form1));

    // Loads a fresh window, which must show the stored sound and not the one picked before Cancel.
    open();
    EXPECT_EQ(text("Text1").text(), "/sons/old.wav");
}

TEST_F(Configuration, SoundFieldMenuPlaysWhatTheClickedFieldHolds)
{
    state.settings.sonheures = "beep";
    state.settings.sondemis = "BEEP";
    state.settings.cardemis = 1;
    // An empty field gives the menu nothing to play, which is why "Ecouter" is disabled for slot 3
    // below.
    state.settings.sonquarts = "";
    open();
    auto& menu = child<QMenu>(*form, "Contex");
    auto& play = child<QAction>(menu, "Ecouter");

    click(text("Text3"));
    EXPECT_EQ(state.SoundSlot, 3);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(play.isEnabled());
    menu.hide();

    click(text("Text1"));
    EXPECT_TRUE(play.isEnabled());
    play.trigger();
    EXPECT_EQ(program.sound.calls, std::vector<std::string>{"beep"});
    menu.hide();

    // Only the exact word sounds the beep; "BEEP" goes to the file player, which plays nothing.
    click(text("Text2"));
    EXPECT_EQ(state.SoundSlot, 2);
    play.trigger();
    // Still the single entry from Text1: playing "BEEP" added no call.
    EXPECT_EQ(program.sound.calls, std::vector<std::string>{"beep"});

    child<QAction>(menu, "changer").trigger();
    EXPECT_EQ(state.SoundRequester, startup::SoundRequesterWindow::Configuration);
    EXPECT_TRUE(loaded(FormId::Form2));
}

// A path edited by hand, or a file deleted since it was chosen, is marked in its field, in the
// window's language.
TEST_F(Configuration, ASoundThatCannotPlayIsMarkedInItsField)
{
    // A real file on disk, so Text2 serves as the unmarked field beside the missing one in Text1.
    const std::string ring = (testenv::root() / "ring.wav").string();
    soundwindows::writeSoundFile(ring);
    state.settings.langue = 0;
    state.settings.sonheures = "/nowhere/gong.wav";
    state.settings.sondemis = ring;
    state.settings.cardemis = 1;
    open();
    EXPECT_EQ(text("Text1").accessibleDescription(),
              "The sound file /nowhere/gong.wav cannot be found.");
    EXPECT_EQ(text("Text2").accessibleDescription(), "");
    EXPECT_EQ(text("Text3").accessibleDescription(), "");
    // Compares the two fields with each other rather than with a fixed colour, so the test holds
    // under any palette.
    EXPECT_NE(text("Text1").palette().color(QPalette::Text),
              text("Text2").palette().color(QPalette::Text));
    // The mark's wording has to follow a language switch while the window stays open, not only a
    // reload.
    click(button("Command1"));
    EXPECT_EQ(text("Text1").accessibleDescription(),
              "Le fichier son /nowhere/gong.wav est introuvable.");
    // Setting a field checks its sound again, so a path that exists takes the mark away at once.
    form->setSoundField(1, ring);
    EXPECT_EQ(text("Text1").accessibleDescription(), "");
}

TEST_F(Configuration, LanguageCaptionsAndToggle)
{
    state.settings.langue = 0;
    open();
    EXPECT_EQ(button("Command1").text(), "FRANCAIS");
    EXPECT_EQ(option(0).text(), "Chime every hour");
    EXPECT_EQ(check("Check2").text(), "Every quarter play the following sound :");
    EXPECT_EQ(button("Command3").text(), "Cancel");
    EXPECT_EQ(child<QAction>(*form, "changer").text(), "Change the sound");

    // The caption names the language the button leads to, not the current one: the English window
    // says FRANCAIS, the French one ENGLISH.
    click(button("Command1"));
    EXPECT_EQ(button("Command1").text(), "ENGLISH");
    EXPECT_EQ(check("Check2").text(), "Toutes les quart-heures, jouer le son suivant :");
    EXPECT_EQ(button("Command4").text(), "Lancer Horlobronzix au démarrage de Windows");
    EXPECT_EQ(child<QAction>(*form, "Ecouter").text(), "Ecouter le son");
    EXPECT_EQ(state.settings.langue, 1);
    // The switch is stored at once, without OK, and writes its own key alone. The other settings
    // stay out of the file until Command2.
    EXPECT_EQ(settingsFile(), "[chimes]\nlangue= 1\n");
}

// The check boxes captioning a field leave room for the focus ring before it, in both languages.
TEST_F(Configuration, ACheckBoxsFocusRingStaysOffTheFieldBesideIt)
{
    // The quarter box and Text3 are only on show while the half-hour box is ticked.
    state.settings.cardemis = 1;
    for (const std::int16_t langue : std::initializer_list<std::int16_t>{0, 1}) {
        state.settings.langue = langue;
        open();
        // Geometry is relative to the parent widget, so the box and the field of a pair must share
        // a parent for their positions to be comparable.
        for (const auto& [box, field] : {std::pair{"Check1", "Text2"}, std::pair{"Check2", "Text3"},
                                         std::pair{"Check4", "Combo1"}})
            EXPECT_LE(child<QWidget>(*form, box).geometry().right() + windows::kFocusRingOutside,
                      child<QWidget>(*form, field).x())
                << box << " langue " << langue;
        state.forms.unload(FormId::Form1);
    }
}

TEST_F(Configuration, OtherLanguageValueKeepsTheDesignCaptions)
{
    state.settings.langue = 5;
    open();
    // The design says "Tous les quart-d'heures" where langue 1 says "Toutes les quart-heures".
    // That difference shows that no translation was applied.
    EXPECT_EQ(check("Check2").text(), "Tous les quart-d'heures, jouer le son suivant :");
    EXPECT_EQ(button("Command1").text(), "ENGLISH");
    EXPECT_EQ(button("Command3").text(), "Annuler");
    EXPECT_EQ(form->windowTitle(), "Configuration...");
    // From a value that is neither 0 nor 1 the button switches to English, as the caption FRANCAIS
    // afterwards shows.
    click(button("Command1"));
    EXPECT_EQ(button("Command1").text(), "FRANCAIS");
}

TEST_F(Configuration, LogOnButtonsAddAndRemoveTheEntry)
{
    // Another program's entry stands in the list from the start. Adding must append after a comma,
    // and removing must leave this text exactly as it was.
    testenv::writeFile("win.ini", "[windows]\nload=A.EXE\n");
    open();
    EXPECT_FALSE(button("Command4").isHidden());
    EXPECT_TRUE(button("Command5").isHidden());

    click(button("Command4"));
    EXPECT_TRUE(button("Command4").isHidden());
    EXPECT_FALSE(button("Command5").isHidden());
    EXPECT_EQ(testenv::readFile("win.ini"),
              "[windows]\nload=A.EXE," + startentry::StartEntryPath() + "\n");

    // Which of the two buttons shows is decided from the list at load, so a new window must agree
    // with what the click wrote.
    state.forms.unload(FormId::Form1);
    open(); // the next load finds the entry
    EXPECT_TRUE(button("Command4").isHidden());
    click(button("Command5"));
    EXPECT_FALSE(button("Command4").isHidden());
    EXPECT_TRUE(button("Command5").isHidden());
    EXPECT_EQ(testenv::readFile("win.ini"), "[windows]\nload=A.EXE\n");
    EXPECT_TRUE(program.box.shown.empty());
}

TEST_F(Configuration, LogOnListThatCannotBeWrittenSaysErreurAndKeepsTheButtons)
{
    // A folder sits where the file should be, so opening it for writing fails.
    std::filesystem::create_directories(testenv::settingsFolder() / "win.ini");
    open();
    click(button("Command4"));
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "erreur !");
    EXPECT_EQ(program.box.shown[0].style, 0);
    // No entry was added, so the window must go on offering to add one.
    EXPECT_FALSE(button("Command4").isHidden());
    EXPECT_TRUE(button("Command5").isHidden());
}

TEST_F(Configuration, EveryWayOutClosesTheMidiSequence)
{
    for (const char* way : {"Command2", "Command3", "close"}) {
        // The calls are compared as a whole list, so those of the previous way out are dropped
        // first. Closing the sequence must be the only sound call on each way.
        program.sound.calls.clear();
        open();
        if (std::string(way) == "close")
            form->close();
        else
            click(button(way));
        EXPECT_FALSE(loaded(FormId::Form1)) << way;
        EXPECT_EQ(program.sound.calls, std::vector<std::string>{"mci:close sequence"}) << way;
    }
}

TEST_F(Configuration, QuietSectionShowsTheSettingsAndOkStoresThemAfterTheClassicKeys)
{
    // Each of these values differs from the default that an untouched window writes, so a widget
    // that ignored its setting would be noticed.
    state.settings.calmedebut = 23;
    state.settings.calmefin = 6;
    state.settings.calmeweekend = 1;
    state.settings.nepasderanger = 0;
    state.settings.volume = 40;
    state.settings.icone = 0;
    state.settings.annonce = 1;
    open();
    auto& from = child<QComboBox>(*form, "Combo1");
    auto& to = child<QComboBox>(*form, "Combo2");
    auto& volume = child<QSlider>(*form, "Slider1");
    EXPECT_TRUE(check("Check4").isChecked());
    EXPECT_EQ(from.currentText(), "23:00");
    EXPECT_EQ(to.currentText(), "06:00");
    EXPECT_TRUE(check("Check5").isChecked());
    EXPECT_FALSE(check("Check6").isChecked());
    EXPECT_EQ(volume.value(), 40);
    EXPECT_EQ(child<QLabel>(*form, "Label6").text(), "40 %");
    EXPECT_FALSE(check("Check7").isChecked());
    EXPECT_TRUE(check("Check8").isChecked());

    from.setCurrentIndex(21);
    to.setCurrentIndex(8);
    // tick() toggles: from the values loaded above, Check5 and Check8 go from 1 to 0, Check6 and
    // Check7 from 0 to 1.
    tick(check("Check5"));
    tick(check("Check6"));
    volume.setValue(75);
    tick(check("Check7"));
    tick(check("Check8"));
    click(button("Command2"));
    const std::string file = settingsFile();
    // One search string covers all eight lines, so it also fixes their order and that they follow
    // "actifs" directly.
    EXPECT_NE(file.find("actifs= 0\ncalmedebut= 21\ncalmefin= 8\ncalmeweekend= 0\n"
                        "nepasderanger= 1\nvolume= 75\nicone= 1\nannonce= 0\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(state.settings.calmedebut, 21);
    EXPECT_EQ(state.settings.volume, 75);
    EXPECT_EQ(state.settings.annonce, 0);
    // OK also hands the new volume to the player, beyond storing it.
    EXPECT_EQ(program.sound.volume, 75);
}

TEST_F(Configuration, QuietHoursOffOrEqualAreStoredAsNone)
{
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked, equal hours" : "not ticked");
        testenv::resetSettings();
        open();
        // No quiet hours yet: the box is clear and offers a night, the hour lists wait for it.
        EXPECT_FALSE(check("Check4").isChecked());
        EXPECT_EQ(child<QComboBox>(*form, "Combo1").currentText(), "22:00");
        EXPECT_EQ(child<QComboBox>(*form, "Combo2").currentText(), "07:00");
        EXPECT_FALSE(child<QComboBox>(*form, "Combo1").isEnabled());
        if (ticked) {
            tick(check("Check4"));
            EXPECT_TRUE(child<QComboBox>(*form, "Combo1").isEnabled());
            // Combo1 offers 22:00, so index 22 makes the span 22:00 to 22:00, which counts as no
            // quiet hours.
            child<QComboBox>(*form, "Combo2").setCurrentIndex(22);
        }
        click(button("Command2"));
        // In the unticked pass the lists still show 22:00 and 07:00; that offer must not be
        // stored. Both ends are written as -1 in either pass.
        EXPECT_EQ(startup::ReadSettingText("calmedebut"), "-1");
        EXPECT_EQ(startup::ReadSettingText("calmefin"), "-1");
        EXPECT_EQ(state.settings.calmedebut, startup::kNoHour);
    }
}

TEST_F(Configuration, ListenTriesTheVolumeAndAnnulerPutsTheStoredOneBack)
{
    state.settings.volume = 60;
    // The file holds the same volume as the state, so the last check can tell that neither the
    // trial nor Cancel wrote to it.
    testenv::writeFile("zvq123.ini", "[chimes]\nvolume= 60\n");
    open();
    child<QSlider>(*form, "Slider1").setValue(20);
    tick(check("Check6"));
    click(button("Command6"));
    // The trial takes the slider's value, not the stored 60, and applies it to the player before
    // anything has been saved.
    EXPECT_EQ(program.sound.volume, 20);
    EXPECT_EQ(program.sound.calls,
              std::vector<std::string>{"wave:" + (base::programFolder() / "cloche1.wav").string()});

    click(button("Command3"));
    EXPECT_EQ(program.sound.volume, 60);
    EXPECT_EQ(state.settings.volume, 60);
    // The tick on Check6 is dropped together with the trial volume.
    EXPECT_EQ(state.settings.nepasderanger, 1);
    EXPECT_EQ(settingsFile(), "[chimes]\nvolume= 60\n");
}

TEST_F(Configuration, ListenToTheTimeSaysTheQuarterInTheWindowsLanguageAtTheTrialVolume)
{
    state.settings.langue = 0;
    // 19:37 lies in the quarter that starts at 19:30, so half past is spoken. English uses the
    // twelve-hour "seven", French the twenty-four-hour "dix-neuf".
    program.clock.set(19, 37);
    open();
    child<QSlider>(*form, "Slider1").setValue(30);
    click(button("Command8"));
    click(button("Command1"));
    click(button("Command8"));
    EXPECT_EQ(program.sound.calls,
              (std::vector<std::string>{"speak:en:It's half past seven.",
                                        "speak:fr:Il est dix-neuf heures et demie."}));
    EXPECT_EQ(program.sound.volume, 30);
    EXPECT_FALSE(check("Check8").isChecked()) << "a trial does not switch the words on";

    click(button("Command3"));
    // The stored volume was never changed from its default of 100, so that is what Cancel puts
    // back after the trial at 30.
    EXPECT_EQ(program.sound.volume, 100);
}

TEST_F(Configuration, QuietSectionSpeaksBothLanguages)
{
    state.settings.langue = 0;
    open();
    EXPECT_EQ(child<QGroupBox>(*form, "Frame2").title(), "Quiet and volume :");
    EXPECT_EQ(check("Check4").text(), "Quiet hours, from");
    EXPECT_EQ(button("Command6").text(), "Listen");
    EXPECT_EQ(check("Check7").text(), "Show the icon in the panel");
    EXPECT_EQ(check("Check8").text(), "Speak the time");
    EXPECT_EQ(button("Command8").text(), "Listen");
    click(button("Command1"));
    EXPECT_EQ(child<QGroupBox>(*form, "Frame2").title(), "Calme et volume :");
    EXPECT_EQ(check("Check4").text(), "Heures calmes, de");
    EXPECT_EQ(button("Command6").text(), "Ecouter");
    EXPECT_EQ(check("Check6").text(), "Suivre le mode « Ne pas déranger » du bureau");
    EXPECT_EQ(check("Check8").text(), "Annoncer l'heure");
    EXPECT_EQ(button("Command8").text(), "Ecouter");
    // The classic window keeps its size and place: the section lies wholly below it.
    EXPECT_GE(child<QGroupBox>(*form, "Frame2").geometry().top(),
              button("Command2").geometry().bottom());
    EXPECT_LE(child<QGroupBox>(*form, "Frame2").geometry().bottom(), form->height());
}

TEST_F(Configuration, StopHelpNamesTheProgramsOwnCommandWholeInBothLanguages)
{
    // Without this variable the desktop does not count as GNOME, which keeps Command7 hidden. The
    // change applies to the whole test process.
    unsetenv("XDG_CURRENT_DESKTOP");
    state.settings.langue = 0;
    open();
    const std::string command = (base::programFolder() / base::programFileName()).string()
        + " /STOP";
    auto& help = child<QLabel>(*form, "Label7");
    auto& frame = child<QGroupBox>(*form, "Frame2");
    // The window opens in English and the click at the end of each pass switches it, so the texts
    // must stay in this order.
    for (const char* language : {"To stop the clock, hold Ctrl+F11.", "maintenez Ctrl+F11."}) {
        EXPECT_NE(help.text().toStdString().find(language), std::string::npos) << language;
        EXPECT_NE(help.text().toStdString().find(command), std::string::npos);
        // Every line of the help shows, inside the frame and the window.
        EXPECT_GE(help.height(), help.heightForWidth(help.width())) << language;
        EXPECT_LE(help.geometry().bottom(), frame.height());
        EXPECT_LE(frame.geometry().bottom(), form->height());
        click(button("Command1"));
    }
    // Outside GNOME there is nothing to add the keys to, and the frame ends below the help.
    EXPECT_FALSE(button("Command7").isVisibleTo(form));
    EXPECT_LE(frame.height() - help.geometry().bottom(), 15);
}

TEST_F(Configuration, GnomeButtonAddsTheStopKeysOnlyOnceTheUserSaysYes)
{
    testenv::gnomeShortcutSettings();
    state.settings.langue = 0;
    open();
    QPushButton& add = button("Command7");
    ASSERT_TRUE(add.isVisibleTo(form));
    EXPECT_EQ(add.text(), "Add Ctrl+F11 to GNOME");
    const std::string command = (base::programFolder() / base::programFileName()).string()
        + " /STOP";

    // Answers are used up in the order the boxes appear. A No ends it after the question, so one
    // box is shown and nothing is added.
    program.box.answers = {classic::IDNO};
    click(add);
    ASSERT_EQ(program.box.shown.size(), 1U);
    EXPECT_EQ(program.box.shown[0].text,
              "Add this shortcut to GNOME's keyboard settings?\n\nName: Stop Horlobronzix\n"
              "Keys: Ctrl+F11\nCommand: "
                  + command);
    EXPECT_EQ(program.box.shown[0].style, classic::MB_YESNO | classic::MB_ICONQUESTION);
    EXPECT_TRUE(testenv::gnomeShortcutPaths().empty());

    // Twice yes: one entry, and each time the user is told it worked.
    for (int i = 0; i < 2; ++i) {
        program.box.answers = {classic::IDYES, classic::IDOK};
        click(add);
    }
    // One box from the No, then a question and a confirmation for each of the two passes: 1 + 2 *
    // 2 = 5, which puts the last confirmation at index 4.
    ASSERT_EQ(program.box.shown.size(), 5U);
    EXPECT_EQ(program.box.shown[4].style, classic::MB_OK | classic::MB_ICONINFORMATION);
    EXPECT_EQ(program.box.shown[4].text, "Done: in GNOME, Ctrl+F11 now asks Horlobronzix to stop.");
    const std::vector<std::string> paths = testenv::gnomeShortcutPaths();
    // The second Yes must recognise the entry made by the first instead of adding another.
    ASSERT_EQ(paths.size(), 1U);
    EXPECT_EQ(testenv::gnomeShortcutKey(paths[0], "name"), "Stop Horlobronzix");
    EXPECT_EQ(testenv::gnomeShortcutKey(paths[0], "command"), command);
    EXPECT_EQ(testenv::gnomeShortcutKey(paths[0], "binding"), "<Control>F11");

    click(button("Command1"));
    EXPECT_EQ(add.text(), "Ajouter Ctrl+F11 à GNOME");
    // The French caption is longer, so the button's place in the frame is checked again after the
    // switch.
    EXPECT_LT(add.geometry().bottom(), child<QGroupBox>(*form, "Frame2").height());
}

TEST_F(Configuration, GnomeButtonLeavesKeysAnotherShortcutHoldsAndSaysWhy)
{
    testenv::gnomeShortcutSettings();
    const std::string other
        = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";
    testenv::setGnomeShortcutKey(other, "name", "Full screen");
    testenv::setGnomeShortcutKey(other, "command", "toggle-fullscreen");
    // "<Primary>F11" is another spelling of Ctrl+F11, while the program itself writes
    // "<Control>F11". Comparing the plain texts would miss that the keys are taken.
    testenv::setGnomeShortcutKey(other, "binding", "<Primary>F11");
    testenv::setGnomeShortcutPaths({other});
    state.settings.langue = 0;
    open();

    program.box.answers = {classic::IDOK};
    click(button("Command7"));
    ASSERT_EQ(program.box.shown.size(), 1U) << "told, never asked";
    EXPECT_EQ(program.box.shown[0].style, classic::MB_OK | classic::MB_ICONEXCLAMATION);
    // rfind with position 0 can only match at the start, so this checks how the message begins and
    // leaves the rest of its wording open.
    EXPECT_EQ(program.box.shown[0].text.rfind(
                  "In GNOME's keyboard settings, Ctrl+F11 already runs \"Full screen\". ", 0),
              0U)
        << program.box.shown[0].text;
    EXPECT_EQ(testenv::gnomeShortcutPaths(), std::vector<std::string>{other});
    EXPECT_EQ(testenv::gnomeShortcutKey(other, "command"), "toggle-fullscreen");
}

TEST_F(Configuration, SetupSwitchOpensTheWindowDirectly)
{
    // The spaces around the switch must not keep it from being recognised. The window opens at
    // once, without Form4 being loaded first.
    ASSERT_TRUE(startup::Main(state, " /setup ", [] { return false; }));
    EXPECT_TRUE(loaded(FormId::Form1));
    EXPECT_FALSE(loaded(FormId::Form4));
}

} // namespace

// A path longer than the settings' read buffer reaches the window cut; an OK that changed
// nothing keeps the stored path whole.
TEST_F(Configuration, UnchangedOkKeepsASoundPathLongerThanAReadWhole)
{
    // 1 + 290 + 6 = 297 characters. The path goes through the file and ReadSettings() because the
    // cut happens on reading; setting it in the state directly would skip that step.
    const std::string path = "/" + std::string(290, 's') + "/h.wav";
    testenv::writeFile("zvq123.ini", "[chimes]\nsonheures=" + path + "\n");
    state.settings = startup::ReadSettings();
    open();
    click(button("Command2"));
    EXPECT_NE(settingsFile().find("sonheures=" + path + "\n"), std::string::npos) << settingsFile();
}

TEST_F(Configuration, TheProgramsNameEndsBeforeTheBanner)
{
    open();
    const auto& name = child<QLabel>(*form, "Label1");
    // The difference is the room left of the banner: with the name at x 10 and the banner at x
    // 200, the text must be narrower than 190 pixels. Both labels need the same parent for this to
    // hold.
    const auto& banner = child<QLabel>(*form, "Label3");
    // The banner is drawn over the name's right edge: the italic text must end before it.
    EXPECT_LT(QFontMetrics(name.font()).horizontalAdvance(name.text()), banner.x() - name.x());
}
