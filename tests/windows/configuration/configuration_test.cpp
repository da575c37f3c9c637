#include "window_fixture.h"

#include "startentry/start_entry.h"
#include "startup/main_program.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

using configtest::WindowTest;
using startup::FormId;

namespace {

struct Configuration : WindowTest {
    windows::Form1* form = nullptr;
    windows::Form1& open()
    {
        form = &config();
        return *form;
    }
    QRadioButton& option(int i)
    {
        return child<QRadioButton>(*form, ("Option1(" + std::to_string(i) + ")").c_str());
    }
    QCheckBox& check(const char* name) { return child<QCheckBox>(*form, name); }
    QLineEdit& text(const char* name) { return child<QLineEdit>(*form, name); }
    QPushButton& button(const char* name) { return child<QPushButton>(*form, name); }
    void click(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton); }
    std::string settingsFile() const { return testenv::readFile("zvq123.ini"); }
};

TEST_F(Configuration, UnknownHourModeIsShownAsNoOptionAndWrittenBackWithTheOthersInOrder)
{
    state.settings.carheures = 7;
    state.settings.sonheures = "/sons/heure.wav";
    state.settings.sondemis = "beep";
    state.settings.sonquarts = "";
    open();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(option(i).isChecked()) << i;

    click(button("Command2"));
    EXPECT_EQ(settingsFile(),
              "[chimes]\n"
              "carheures= 7\n"
              "sonheures=/sons/heure.wav\n"
              "cardemis= 0\n"
              "sondemis=beep\n"
              "carquarts= 0\n"
              "sonquarts=\n" // an empty quarter sound stays empty while unticked
              "actifs= 0\n");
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

TEST_F(Configuration, QuarterBoxTickedWhileHalfHourIsClearStaysHiddenAndIsKept)
{
    state.settings.cardemis = 0;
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
    ASSERT_TRUE(check("Check1").isChecked());
    ASSERT_FALSE(check("Check2").isHidden());
    ASSERT_TRUE(text("Text3").isEnabled());

    click(check("Check1"));
    EXPECT_TRUE(check("Check2").isHidden());
    EXPECT_FALSE(check("Check2").isChecked());
    EXPECT_FALSE(text("Text2").isEnabled());
    EXPECT_TRUE(text("Text3").isHidden());
    EXPECT_FALSE(text("Text3").isEnabled());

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
    for (const char* line : {"cardemis= 0\n", "sondemis=/sons/demi.wav\n", "carquarts= 0\n",
                             "sonquarts=/sons/quart.mid\n", "actifs= 1\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    EXPECT_EQ(state.settings.actifs, 1);
    EXPECT_EQ(state.settings.carquarts, 0);
}

TEST_F(Configuration, EmptySoundBecomesBeepOnlyWhereItWouldPlay)
{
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
        EXPECT_EQ(state.settings.sonheures, "beep");
        EXPECT_EQ(state.settings.sondemis, c.sondemis);
        EXPECT_EQ(state.settings.sonquarts, c.sonquarts);
        EXPECT_NE(settingsFile().find("actifs= 0\n"), std::string::npos);
    }
}

TEST_F(Configuration, CancelAfterPickingSoundsStoresNothing)
{
    state.settings.sonheures = "/sons/old.wav";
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

    open();
    EXPECT_EQ(text("Text1").text(), "/sons/old.wav");
}

TEST_F(Configuration, SoundFieldMenuPlaysWhatTheClickedFieldHolds)
{
    state.settings.sonheures = "beep";
    state.settings.sondemis = "BEEP";
    state.settings.cardemis = 1;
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
    EXPECT_EQ(program.sound.calls, std::vector<std::string>{"beep"});

    child<QAction>(menu, "changer").trigger();
    EXPECT_EQ(state.SoundRequester, startup::SoundRequesterWindow::Configuration);
    EXPECT_TRUE(loaded(FormId::Form2));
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

    click(button("Command1"));
    EXPECT_EQ(button("Command1").text(), "ENGLISH");
    EXPECT_EQ(check("Check2").text(), "Toutes les quart-heures, jouer le son suivant :");
    EXPECT_EQ(button("Command4").text(), "Lancer Horlobronzix au démarrage de Windows");
    EXPECT_EQ(child<QAction>(*form, "Ecouter").text(), "Ecouter le son");
    EXPECT_EQ(state.settings.langue, 1);
    EXPECT_EQ(settingsFile(), "[chimes]\nlangue= 1\n");
}

TEST_F(Configuration, OtherLanguageValueKeepsTheDesignCaptions)
{
    state.settings.langue = 5;
    open();
    EXPECT_EQ(check("Check2").text(), "Tous les quart-d'heures, jouer le son suivant :");
    EXPECT_EQ(button("Command1").text(), "ENGLISH");
    EXPECT_EQ(button("Command3").text(), "Annuler");
    EXPECT_EQ(form->windowTitle(), "Configuration...");
    click(button("Command1"));
    EXPECT_EQ(button("Command1").text(), "FRANCAIS");
}

TEST_F(Configuration, LogOnButtonsAddAndRemoveTheEntry)
{
    testenv::writeFile("win.ini", "[windows]\nload=A.EXE\n");
    open();
    EXPECT_FALSE(button("Command4").isHidden());
    EXPECT_TRUE(button("Command5").isHidden());

    click(button("Command4"));
    EXPECT_TRUE(button("Command4").isHidden());
    EXPECT_FALSE(button("Command5").isHidden());
    EXPECT_EQ(testenv::readFile("win.ini"),
              "[windows]\nload=A.EXE," + startentry::StartEntryPath() + "\n");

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
    std::filesystem::create_directories(testenv::settingsFolder() / "win.ini");
    open();
    click(button("Command4"));
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "erreur !");
    EXPECT_EQ(program.box.shown[0].style, 0);
    EXPECT_FALSE(button("Command4").isHidden());
    EXPECT_TRUE(button("Command5").isHidden());
}

TEST_F(Configuration, EveryWayOutClosesTheMidiSequence)
{
    for (const char* way : {"Command2", "Command3", "close"}) {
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

TEST_F(Configuration, SetupSwitchOpensTheWindowDirectly)
{
    ASSERT_TRUE(startup::Main(state, " /setup ", false));
    EXPECT_TRUE(loaded(FormId::Form1));
    EXPECT_FALSE(loaded(FormId::Form4));
}

} // namespace
