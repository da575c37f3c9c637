// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"
#include "fakes.h"
#include "private_env.h"
#include "windows/about.h"
#include "windows/welcome.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using startup::FormId;

namespace {

// Drives the welcome window, Form4, with simulated clicks and key presses and checks its captions,
// the windows it opens and how it can be left. The fixture registers factories with the program's
// form registry: Form4 and Form5 are the real windows, while Form1, Form3 and Form6 are stubs
// counted in loads and shows. A test calls open first, because text and click look Form4 up in the
// registry on each call. Outcomes are then read from the registry, the settings, the two counters
// and the program's ended flag.
class WelcomeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& forms = program.state.forms;
        forms.setFactory(FormId::Form4,
                         [this] { return std::make_unique<windows::Form4>(program.state); });
        forms.setFactory(FormId::Form5,
                         [this] { return std::make_unique<windows::Form5>(program.state); });
        // The engine and the windows the welcome window opens: only their loads and shows count.
        for (FormId id : {FormId::Form1, FormId::Form3, FormId::Form6})
            forms.setFactory(id, [this, id] {
                // Counts factory runs, so a second click that reuses the loaded form leaves this
                // number alone while the stub's show count still rises.
                ++loads[id];
                return std::make_unique<fakes::StubForm>(shows[id]);
            });
    }

    // The language goes into the settings before show, since a newly built window takes its
    // captions from there. The reference cast throws if the form is not a widget.
    QWidget& open(std::int16_t langue)
    {
        program.state.settings.langue = langue;
        return dynamic_cast<QWidget&>(program.state.forms.show(FormId::Form4).object());
    }
    // Tries a button first and falls back to a label, so one helper serves both kinds. Form4 must
    // be loaded and the name must belong to one of the two.
    QString text(const char* name)
    {
        auto* window = program.state.forms.find(FormId::Form4);
        if (auto* button = window->object().findChild<QPushButton*>(name))
            return button->text();
        return window->object().findChild<QLabel*>(name)->text();
    }
    // A failed assertion here leaves only this helper, not the test that called it. Once Command2
    // has unloaded Form4, the window must be shown again before the next click.
    void click(const char* name)
    {
        auto* window = program.state.forms.find(FormId::Form4);
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->object().findChild<QPushButton*>(name), Qt::LeftButton);
    }

    fakes::FakeProgram program;
    std::map<FormId, int> loads;
    std::map<FormId, int> shows;
};

struct CaptionCase {
    std::int16_t langue;
    std::vector<const char*> texts; // Label2, Command1, 2, 3, 4, 5, 6
};

} // namespace

TEST_F(WelcomeWindow, CaptionsFollowTheLanguage)
{
    // Entry i is compared with texts[i] of each case, so both lists must keep the same order.
    const char* names[] = {"Label2",   "Command1", "Command2", "Command3",
                           "Command4", "Command5", "Command6"};
    // Langue 0 expects English and 1 French. The 5 covers a value that is neither: French words
    // without the & mnemonics.
    for (const CaptionCase& c :
         {CaptionCase{0,
                      {"A freeware of Ostrel Vandrecke", "&Configuration...", "&Start Horlobronzix",
                       "&About Horlobronzix", "&Exit", "&FRANCAIS", "&Daily-Alarms..."}},
          CaptionCase{1,
                      {"Un freeware de Ostrel Vandrecke", "&Configuration...",
                       "&Lancer Horlobronzix", "&A propos de Horlobronzix", "&Quitter", "&ENGLISH",
                       "Alarmes quoti&diennes..."}},
          CaptionCase{5,
                      {"Un freeware de Ostrel Vandrecke", "&Configuration...",
                       "Lancer Horlobronzix", "A propos de Horlobronzix", "Quitter", "ENGLISH",
                       "Alarmes quotidiennes..."}}}) {
        QWidget& window = open(c.langue);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(text(names[i]), QString(c.texts[i]))
                << "langue " << c.langue << " " << names[i];
        EXPECT_EQ(text("Label1"), "Horlobronzix");
        EXPECT_EQ(text("Label3"), "1.1.2") << "major.minor.revision, not 1.01.0002";
        EXPECT_EQ(window.windowTitle(), "Welcome / Bienvenue");
        // Unloading makes the next pass build a new window in its own language instead of meeting
        // the one already loaded.
        program.state.forms.unload(FormId::Form4);
    }
}

TEST_F(WelcomeWindow, AboutsPicturesAreNamedAndDescribed)
{
    for (const std::int16_t langue : {windows::kLangueEnglish, windows::kLangueFrench}) {
        open(langue);
        click("Command3");
        auto& about = dynamic_cast<QWidget&>(program.state.forms.find(FormId::Form5)->object());
        for (const char* picture : {"Picture1", "Picture2"}) {
            auto* label = about.findChild<QLabel*>(picture);
            // Stops the test before the null label would be dereferenced below.
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(accessible::name(*label).isEmpty()) << picture;
            EXPECT_FALSE(accessible::description(*label).isEmpty()) << picture;
        }
        program.state.forms.unload(FormId::Form5);
        program.state.forms.unload(FormId::Form4);
    }
}

TEST_F(WelcomeWindow, TheStripTogglesTheLanguageAndWritesIt)
{
    // Starting from 5, the first click gives 0 and the second 1, so the odd value is not returned
    // to. The button names the language it would switch to, not the current one.
    open(5);
    click("Command5");
    EXPECT_EQ(program.state.settings.langue, 0);
    EXPECT_EQ(text("Command2"), "&Start Horlobronzix");
    EXPECT_EQ(text("Command5"), "&FRANCAIS");
    // The file is read straight after the click, so the toggle itself has to write the setting,
    // without waiting for the window to close.
    EXPECT_NE(testenv::readFile("zvq123.ini").find("langue= 0"), std::string::npos);

    click("Command5");
    EXPECT_EQ(program.state.settings.langue, 1);
    EXPECT_EQ(text("Command5"), "&ENGLISH");
    EXPECT_NE(testenv::readFile("zvq123.ini").find("langue= 1"), std::string::npos);
}

TEST_F(WelcomeWindow, TheToggleLeavesOtherOpenWindowsAsTheyWere)
{
    open(0);
    click("Command3");
    auto& about = dynamic_cast<QWidget&>(program.state.forms.find(FormId::Form5)->object());
    QStringList before;
    for (const QLabel* label : about.findChildren<QLabel*>())
        before << label->text();
    // Pixels catch changes that label texts miss, such as a different button caption.
    const QImage picture = about.grab().toImage();

    click("Command5");
    QStringList after;
    for (const QLabel* label : about.findChildren<QLabel*>())
        after << label->text();
    EXPECT_EQ(before, after);
    EXPECT_EQ(about.grab().toImage(), picture);
}

TEST_F(WelcomeWindow, OpensEachWindowOnceAndBringsItForwardAfter)
{
    open(0);
    for (const char* button : {"Command1", "Command6"}) {
        click(button);
        click(button);
    }
    EXPECT_EQ(loads[FormId::Form1], 1);
    EXPECT_EQ(shows[FormId::Form1], 2);
    EXPECT_EQ(loads[FormId::Form6], 1);
    EXPECT_EQ(shows[FormId::Form6], 2);

    click("Command3");
    // Form5 is a real window without counters, so the object's address shows that the second click
    // kept the same instance.
    QObject* about = &program.state.forms.find(FormId::Form5)->object();
    click("Command3");
    EXPECT_EQ(&program.state.forms.find(FormId::Form5)->object(), about);
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form4)) << "the hub stays open beside them";
}

TEST_F(WelcomeWindow, StartLoadsOneEngineAndLeavesTheOtherWindowsOpen)
{
    open(0);
    click("Command1");
    click("Command2");
    EXPECT_EQ(loads[FormId::Form3], 1);
    EXPECT_EQ(shows[FormId::Form3], 0) << "the engine is loaded, never shown";
    EXPECT_FALSE(program.state.forms.isLoaded(FormId::Form4));
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form1));
    EXPECT_FALSE(program.ended);

    // Back from the configuration window: a fresh welcome window, and Start once more.
    program.state.settings.langue = 1;
    // Form4 was unloaded by Start, so this builds it again and it picks up langue 1.
    program.state.forms.show(FormId::Form4);
    EXPECT_EQ(text("Command2"), "&Lancer Horlobronzix");
    EXPECT_EQ(text("Label3"), "1.1.2");
    click("Command2");
    // The count covers both Start clicks: the second finds Form3 still loaded and must not run its
    // factory again.
    EXPECT_EQ(loads[FormId::Form3], 1) << "never a second engine";
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form3));
}

TEST_F(WelcomeWindow, QuitEndsTheProgramWithoutUnloadingAnything)
{
    open(0);
    // Opens a window first, so that an unload during Quit would show up in the check below.
    click("Command6");
    click("Command4");
    EXPECT_TRUE(program.ended);
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form6)) << "no closing steps run";
}

TEST_F(WelcomeWindow, HasNoWayOutButStartAndQuit)
{
    QWidget& window = open(0);
    // QWidget::close returns false when the widget refuses its close event.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form4));
    // Escape and Return commonly dismiss a dialog or press its default button; Start would unload
    // Form4, which the next check would notice.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form4));
    EXPECT_FALSE(window.windowFlags()
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
}

// The window opens on Configuration; Tab walks the buttons as they stand, top to bottom, and
// comes round again.
TEST_F(WelcomeWindow, KeyboardOrderStartsOnConfigurationAndFollowsTheButtons)
{
    QWidget& window = open(0);
    window.activateWindow();
    // Keyboard focus needs an active window, so the test stops here rather than follow a focus
    // widget that may be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList order{window.focusWidget()->objectName()};
    // Six Tabs from the first of six buttons record seven names, the last being Command1 again.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        order << window.focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              QStringList({"Command1", "Command2", "Command6", "Command3", "Command4", "Command5",
                           "Command1"}));
}

TEST_F(WelcomeWindow, EveryControlFitsAndTheWindowIsCentred)
{
    QWidget& window = open(0);
    // Only direct children have their geometry in the window's own coordinates, which is what rect
    // is compared with.
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(window.rect().contains(control->geometry()))
            << control->objectName().toStdString();
    // Centred with the classic frame around the client area that holds every control.
    EXPECT_EQ(window.size(), QSize(217, 265));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The frame adds 6 to the width and 22 to the height, so a 223 by 287 outer size is centred;
    // pos likewise refers to the frame's corner.
    EXPECT_EQ(window.pos(), windows::CentredPosition(screen, QSize(217 + 6, 265 + 22)));
}
