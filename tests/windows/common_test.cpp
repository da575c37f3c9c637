// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "private_env.h"
#include "sound_windows_fixture.h"
#include "windows/common.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using startup::FormId;
using windows::FormWindow;

namespace {

// A window of the design's kind, to reach the protected parts of the base.
class TestWindow : public FormWindow {
public:
    // The id defaults to Form5 for windows a test holds itself. The test that goes through the
    // registry passes the id its factory is registered under.
    explicit TestWindow(startup::ProgramState& state, FormId id = FormId::Form5)
        : FormWindow(state, id)
    {}
    using FormWindow::setCancelButton;
    using FormWindow::setDefaultButton;
    using FormWindow::setDesignClientSize;
    using FormWindow::setDesignSize;
};

struct SettingsFileCase {
    std::int16_t before;
    std::int16_t after;
    // Starts with a blank. The test skips it with + 1 and puts its own blank after "langue=", so
    // it looks for "langue= 1" or "langue= 0".
    const char* written;
};

} // namespace

TEST(WindowUnits, TwipsColoursAndFonts)
{
    // 15 twips make one pixel: 3255 / 15 = 217 and -240 / 15 = -16, so negative positions keep
    // their sign.
    EXPECT_EQ(windows::twips(3255), 217);
    EXPECT_EQ(windows::twips(-240), -16);
    // The arguments are left, top, width and height, each divided by 15: 24, 96, 169 and 169.
    EXPECT_EQ(windows::twipsRect(360, 1440, 2535, 2535), QRect(24, 96, 169, 169));

    // The lowest byte is red and the third is blue, the reverse of the usual RGB notation.
    // 0x00C0FFFF gives red FF, green FF and blue C0, which is (255, 255, 192).
    EXPECT_EQ(windows::bgr(0x00C0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(windows::bgr(0x0000FF00), QColor(0, 255, 0));
    EXPECT_EQ(windows::bgr(0x000000FF), QColor(255, 0, 0));

    struct FontCase {
        const char* design;
        double points;
        const char* family;
        int pixels;
    };
    // The pixel sizes are the points times 96 / 72: 21.75 gives 29, 8.25 gives 11 and 12 gives 16.
    // Each design font is expected to come out as the Liberation family that stands in for it.
    for (const FontCase& c : {FontCase{"Arial", 21.75, "Liberation Sans", 29},
                              FontCase{"MS Sans Serif", 8.25, "Liberation Sans", 11},
                              FontCase{"Courier New", 8.25, "Liberation Mono", 11},
                              FontCase{"Times New Roman", 12, "Liberation Serif", 16}}) {
        const QFont font = windows::designFont(c.design, c.points, true, true, true);
        // What the machine really renders, not only what was asked for.
        EXPECT_EQ(QFontInfo(font).family(), QString(c.family)) << c.design;
        EXPECT_EQ(QFontInfo(font).pixelSize(), c.pixels) << c.design;
        EXPECT_TRUE(font.bold() && font.italic() && font.underline());
    }
}

TEST(WindowText, StoredBytesShowReadablyAndComeBackUntilEdited)
{
    struct Case {
        const char* description;
        std::string bytes;
        QString shown;
    };
    // Bytes that form valid UTF-8 are read as such; otherwise the whole text is read in the
    // Western code page. There 9C is œ and 80 is €, and the lone C3 of a cut-off pair shows as Ã.
    // 81 has no character in that page and passes through as U+0081.
    for (const Case& c : {
             Case{"UTF-8", "d\xC3\xA9j\xC3\xA0", QStringLiteral("déjà")},
             Case{"Latin-1", "/s/r\xE9veil.wav", QStringLiteral("/s/réveil.wav")},
             Case{"Western code page", "c\x9Cur \x80", QStringLiteral("cœur €")},
             Case{"UTF-8 cut short", "caf\xC3", QStringLiteral("cafÃ")},
             Case{"undefined in the code page", "x\x81", QStringLiteral("x\u0081")},
             Case{"empty", "", QString()},
         }) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(windows::toQt(c.bytes), c.shown);
        QLineEdit field;
        windows::setFieldBytes(field, c.bytes);
        EXPECT_EQ(field.text(), c.shown);
        // The shown text can't tell which encoding it came from, so the field must remember the
        // bytes it was filled with.
        EXPECT_EQ(windows::fieldBytes(field), c.bytes);
        // Once the text differs from what was filled in, the stored bytes no longer apply and the
        // result is made from the text, with the added é as C3 A9.
        field.setText(c.shown + QStringLiteral("é"));
        EXPECT_EQ(windows::fieldBytes(field), windows::fromQt(c.shown) + "\xC3\xA9");
        // Typing the old text back brings the old bytes back. What counts is whether the text
        // equals the one filled in, not whether it was ever edited.
        field.setText(c.shown);
        EXPECT_EQ(windows::fieldBytes(field), c.bytes) << "the text it was filled with";
    }
    // A field that was not filled through setFieldBytes() has no bytes to remember, so its text
    // comes out as UTF-8.
    QLineEdit typed;
    typed.setText(QStringLiteral("Thé"));
    EXPECT_EQ(windows::fieldBytes(typed), "Th\xC3\xA9");
}

TEST(LanguageToggle, FlipsReCaptionsSaysThenWrites)
{
    // Zero turns into 1, and every other value tried here, 5 and -1 included, turns into 0. A
    // strange value in the settings is thus put right by one toggle.
    for (const SettingsFileCase& c :
         {SettingsFileCase{0, 1, " 1"}, SettingsFileCase{1, 0, " 0"}, SettingsFileCase{5, 0, " 0"},
          SettingsFileCase{-1, 0, " 0"}}) {
        // The settings file has to be empty at the start of each round, or the check inside the
        // callback would find the text written by the round before.
        testenv::resetSettings();
        fakes::FakeProgram program;
        program.state.settings.langue = c.before;
        // -99 is no result of any case and fileWrittenYet starts as true, so both checks fail if
        // the callback is not run at all.
        std::int16_t seenByWindow = -99;
        bool fileWrittenYet = true;
        QWidget window;
        // The callback runs in the middle of the toggle: the setting already has its new value,
        // but the file is not written yet. Both facts are recorded there, since they can't be told
        // apart afterwards.
        windows::ToggleLanguage(window, program.state, [&] {
            seenByWindow = program.state.settings.langue;
            fileWrittenYet = !testenv::readFile("zvq123.ini").empty();
        });
        EXPECT_EQ(seenByWindow, c.after) << c.before;
        EXPECT_FALSE(fileWrittenYet) << "the window re-captions before the file is written";
        // A screen reader is told the language now shown, in it.
        const auto* announcement = window.findChild<QWidget*>(QStringLiteral("announcement"));
        ASSERT_NE(announcement, nullptr);
        EXPECT_TRUE(announcement->accessibleName().contains(
            QString::fromUtf8(c.after == 1 ? "français" : "English")))
            << announcement->accessibleName().toStdString();
        EXPECT_NE(testenv::readFile("zvq123.ini").find("langue= " + std::string(c.written + 1)),
                  std::string::npos);
    }
}

TEST(FormWindowTest, ClientGrowsToHoldEveryControl)
{
    fakes::FakeProgram program;
    TestWindow window(program.state);
    windows::addButton(window, "Command1", 120, 2880, 2655, 375, "OK");
    windows::addLabel(window, "Label8", 480, 3840, 8295, 495, "bottom");
    // The frame takes 6 pixels of width and 22 of height. 9270 / 15 - 6 = 612 is wide enough, but
    // 4095 / 15 - 22 = 251 is less than the bottom of Label8 at (3840 + 495) / 15 = 289, so the
    // height grows. The controls must exist before this call for it to measure them.
    window.setDesignSize(9270, 4095, false);
    EXPECT_EQ(window.size(), QSize(612, 289)); // width from the frame, height from Label8

    TestWindow roomy(program.state);
    windows::addButton(roomy, "Command1", 0, 0, 300, 300, "x");
    // Here the button ends at 20 pixels and nothing has to grow. The third argument, true, takes
    // the close button away but the frame still counts: 200 by 200 outside, 194 by 178 inside.
    roomy.setDesignSize(3000, 3000, true);
    EXPECT_EQ(roomy.size(), QSize(200 - 6, 200 - 22));
    EXPECT_EQ(roomy.outerSize(), QSize(200, 200));
    EXPECT_FALSE(roomy.windowFlags()
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(roomy.windowFlags() & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    EXPECT_EQ(roomy.minimumSize(), roomy.maximumSize());

    TestWindow client(program.state);
    // This size is already that of the inside, so no frame is taken off: 7875 / 15 = 525 and 5775
    // / 15 = 385.
    client.setDesignClientSize(7875, 5775);
    EXPECT_EQ(client.size(), QSize(525, 385));
    EXPECT_TRUE(client.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(FormWindowTest, KeepsLightColoursUnderADarkDesktopScheme)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    // Set before the window is made, so that the window is built while the desktop scheme is
    // already dark.
    QApplication::setPalette(dark);
    fakes::FakeProgram program;
    TestWindow window(program.state);
    auto* label = windows::addLabel(window, "Label2", 0, 0, 1000, 255, "text");
    windows::setOpaque(*label, windows::bgr(0x0000FF00));
    // Lightness runs from 0 to 255. The white text of the dark scheme would give 255 and its
    // window colour 32, so the limits 64 and 192 tell the two schemes apart clearly.
    EXPECT_LT(window.palette().color(QPalette::WindowText).lightness(), 64);
    EXPECT_LT(label->palette().color(QPalette::WindowText).lightness(), 64) << "dark on green";
    EXPECT_GT(window.palette().color(QPalette::Window).lightness(), 192);
}

TEST(FormWindowTest, CloseButtonUnloadsThroughTheRegistryAndOnlyWhereThereIsOne)
{
    fakes::FakeProgram program;
    // The factory hands the window over to the registry, which owns it from then on; the test
    // keeps references only.
    program.state.forms.setFactory(FormId::Form5, [&] {
        auto window = std::make_unique<TestWindow>(program.state, FormId::Form5);
        window->setDesignSize(3000, 3000, false);
        return window;
    });
    program.state.forms.setFactory(FormId::Form4, [&] {
        auto window = std::make_unique<TestWindow>(program.state, FormId::Form4);
        window->setDesignSize(3000, 3000, true);
        return window;
    });
    program.state.forms.show(FormId::Form4);
    auto& about = dynamic_cast<QWidget&>(program.state.forms.show(FormId::Form5).object());
    auto& welcome = dynamic_cast<QWidget&>(program.state.forms.find(FormId::Form4)->object());

    // close() returns false when the window refuses the close event, which is what a window
    // without a close button does.
    EXPECT_FALSE(welcome.close());
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form4)) << "no close button: it stays";
    EXPECT_TRUE(welcome.isVisible());

    // Closing goes through the registry, which unloads the form. The reference is therefore not
    // used again, and the registry is asked by id instead.
    about.close();
    EXPECT_FALSE(program.state.forms.isLoaded(FormId::Form5));
    EXPECT_FALSE(program.ended) << "the welcome window is still loaded";
}

TEST(FormWindowTest, EnterAndEscapeReachDefaultAndCancelButtons)
{
    fakes::FakeProgram program;
    TestWindow window(program.state);
    auto* ok = windows::addButton(window, "Command1", 0, 0, 1000, 375, "OK");
    auto* cancel = windows::addButton(window, "Command2", 0, 400, 1000, 375, "Annuler");
    auto* other = windows::addButton(window, "Command3", 0, 800, 1000, 375, "&Autre");
    window.setDefaultButton(ok);
    window.setCancelButton(cancel);
    window.setDesignSize(3000, 3000, false);
    window.show();
    int okClicks = 0, cancelClicks = 0, otherClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });

    // The keys go to the window itself, not to a button, so it is the window that has to pass them
    // on to its default and cancel buttons.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 1);

    // A focused button takes Enter for itself.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(otherClicks, 1);
    // Still 1: had the key gone on from the focused button to the window, OK would have been
    // pressed a second time.
    EXPECT_EQ(okClicks, 1);

    ok->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_EQ(okClicks, 1) << "a disabled default button is not pressed";
}

TEST(CenterFormTest, CentresTheOuterSizeAndGoesNegativeWhenLarger)
{
    // Half of what is left over on each side: (800 - 218) / 2 = 291 and (600 - 270) / 2 = 165. A
    // larger window gives (800 - 1000) / 2 = -100 and (600 - 700) / 2 = -50, which is kept and not
    // cut off at 0.
    EXPECT_EQ(windows::CentredPosition(QSize(800, 600), QSize(218, 270)), QPoint(291, 165));
    EXPECT_EQ(windows::CentredPosition(QSize(800, 600), QSize(1000, 700)), QPoint(-100, -50));

    fakes::FakeProgram program;
    TestWindow window(program.state);
    // 3270 and 4050 twips are 218 and 270 pixels with the frame. The position is worked out from
    // this outer size, not from the smaller inside.
    window.setDesignSize(3270, 4050, true);
    windows::CenterForm(window);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(window.pos(), windows::CentredPosition(screen, QSize(218, 270)));

    TestWindow huge(program.state);
    // The outer size is 100 pixels wider and 60 higher than the screen, whatever screen the test
    // runs on, so half of each excess is -50 and -30.
    huge.setDesignSize(15 * (screen.width() + 100), 15 * (screen.height() + 60), false);
    windows::CenterForm(huge);
    EXPECT_EQ(huge.pos(), QPoint(-50, -30));
}

TEST(ChangeHandlers, RunOnEveryChangeOfStateAndOnlyThen)
{
    QWidget parent;
    auto* box = new QCheckBox(&parent);
    auto* first = new QRadioButton(&parent);
    auto* second = new QRadioButton(&parent);
    int boxRuns = 0, firstRuns = 0, secondRuns = 0;
    windows::onCheckClick(*box, [&] { ++boxRuns; });
    windows::onOptionClick(*first, [&] { ++firstRuns; });
    windows::onOptionClick(*second, [&] { ++secondRuns; });
    parent.resize(200, 200);
    second->move(0, 50);
    parent.show();

    box->setChecked(true); // by code, as a click would
    box->setChecked(true); // the value it holds: nothing
    // The click turns the box off again. Together with the first setChecked() that makes two runs;
    // the repeated setChecked(true) in between added none.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(boxRuns, 2);
    EXPECT_FALSE(box->isChecked());

    first->setChecked(true);
    // An option runs its handler when it becomes chosen, not when it is set again or cleared. That
    // is why firstRuns stays at 1 when second takes over.
    first->setChecked(true);
    second->setChecked(true); // clears first: only second's handler runs
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
}

TEST(SoundFieldMenuTest, PopUpSetsTheSlotAndEnablesListeningOnlyForAText)
{
    fakes::FakeProgram program;
    int chooserShown = 0;
    program.state.forms.setFactory(FormId::Form2,
                                   [&] { return std::make_unique<fakes::StubForm>(chooserShown); });
    QWidget owner;
    QString field;
    // The lambda reads field afresh whenever the menu asks for the sound, so the loop below can
    // change the text without building a new menu.
    windows::SoundFieldMenu menu(owner, program.state, startup::SoundRequesterWindow::DailyAlarms,
                                 [&] { return windows::fromQt(field); });
    EXPECT_EQ(menu.menu().objectName(), "Contex");

    // The slot is already set once the menu is up. With an empty text there is nothing to listen
    // to, but choosing another sound stays possible.
    menu.popUpFor(3, "");
    EXPECT_EQ(program.state.SoundSlot, 3);
    EXPECT_FALSE(menu.ecouter().isEnabled());
    menu.changer().trigger();
    EXPECT_EQ(program.state.SoundRequester, startup::SoundRequesterWindow::DailyAlarms);
    EXPECT_EQ(chooserShown, 1);

    // A sound that cannot play is not sent to the device: a box says why.
    const std::string wave = (testenv::root() / "a.wav").string();
    soundwindows::writeSoundFile(wave);
    struct PlayCase {
        std::string text;
        std::string call;
        std::string told;
    };
    // "Beep" with a capital is taken as the name of a file and not found. Each case expects either
    // a sound call or a box, never both.
    for (const PlayCase& c :
         {PlayCase{"beep", "beep", {}}, PlayCase{wave, "wave:" + wave, {}},
          PlayCase{"Beep", {}, "The sound file Beep cannot be found."},
          PlayCase{"/snd/gone.wav", {}, "The sound file /snd/gone.wav cannot be found."}}) {
        program.sound.calls.clear();
        program.box.shown.clear();
        field = QString::fromStdString(c.text);
        menu.popUpFor(1, field);
        // Listening is offered for any text, even one that can't be played; the reason is given
        // when it is tried.
        EXPECT_TRUE(menu.ecouter().isEnabled());
        menu.ecouter().trigger();
        EXPECT_EQ(program.sound.calls,
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << "only exactly \"beep\" is the beep";
        EXPECT_EQ(program.box.shown.empty() ? std::string() : program.box.shown[0].text, c.told);
        // The menu is closed before the next round pops it up again.
        menu.menu().hide();
    }
}

// A sound field marks a sound that cannot play as its text changes, and says why in the
// window's language as the language changes.
TEST(SoundFieldMark, FollowsTheFieldsTextAndTheLanguage)
{
    fakes::FakeProgram program;
    QWidget parent;
    QLineEdit field(&parent);
    windows::FollowSoundField(field, program.state);
    // A field without a mark has the text colour of its parent, so this is what the unmarked cases
    // are compared with.
    const QColor plain = parent.palette().color(QPalette::Text);
    const std::string wave = (testenv::root() / "b.wav").string();
    soundwindows::writeSoundFile(wave);
    const std::string gone = (testenv::root() / "gone.mid").string();
    struct Case {
        std::string text;
        QString why;
    };
    // The missing file comes last on purpose of order: the field still holds it when the mark is
    // set again in French below.
    for (const Case& c :
         {Case{wave, {}}, Case{"beep", {}}, Case{"", {}},
          Case{gone, QString::fromStdString("The sound file " + gone + " cannot be found.")}}) {
        SCOPED_TRACE(c.text);
        windows::setFieldBytes(field, c.text);
        EXPECT_EQ(field.accessibleDescription(), c.why);
        // 0x000000C0 is red at 192 with no green or blue. The tool tip carries the whole text in
        // every case, marked or not.
        EXPECT_EQ(field.palette().color(QPalette::Text),
                  c.why.isEmpty() ? plain : windows::bgr(0x000000C0));
        EXPECT_EQ(field.toolTip(), QString::fromStdString(c.text));
    }
    // Marking again by hand changes the language of the reason without any change to the text.
    windows::MarkSoundField(field, windows::kLangueFrench);
    EXPECT_EQ(field.accessibleDescription(),
              QString::fromStdString("Le fichier son " + gone + " est introuvable."));
    // The file comes back: the next change of text takes the mark away.
    soundwindows::writeSoundFile(gone);
    // The other file is set first because a line edit sends no change signal when it is given the
    // text it already holds, and the mark would then stay.
    windows::setFieldBytes(field, wave);
    windows::setFieldBytes(field, gone);
    EXPECT_EQ(field.accessibleDescription(), "");
}

TEST(SoundFieldMenuTest, KeysThatAskForTheMenu)
{
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool asks;
    };
    // The modifiers count as much as the key: F10 asks with Shift but not alone, and Space asks
    // alone but not with Ctrl.
    for (const KeyCase& c :
         {KeyCase{Qt::Key_Space, Qt::NoModifier, true}, KeyCase{Qt::Key_Menu, Qt::NoModifier, true},
          KeyCase{Qt::Key_F10, Qt::ShiftModifier, true},
          KeyCase{Qt::Key_F10, Qt::NoModifier, false},
          KeyCase{Qt::Key_Space, Qt::ControlModifier, false},
          KeyCase{Qt::Key_Return, Qt::NoModifier, false},
          KeyCase{Qt::Key_Down, Qt::AltModifier, false}}) {
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(windows::AsksForSoundMenu(key), c.asks) << c.key << " " << c.modifiers;
        // The same key on its way up must not ask, or one keystroke would ask for the menu twice.
        const QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
        EXPECT_FALSE(windows::AsksForSoundMenu(release));
    }
    // A context menu event counts when it comes from the keyboard. The one from the mouse is
    // turned down here.
    EXPECT_TRUE(windows::AsksForSoundMenu(
        QContextMenuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint())));
    EXPECT_FALSE(
        windows::AsksForSoundMenu(QContextMenuEvent(QContextMenuEvent::Mouse, QPoint(), QPoint())));
}

// A name of the window's own goes with the language as its captions do; until one is applied
// it is the design's French.
TEST(CaptionTableTest, NamesFollowTheLanguage)
{
    QWidget control;
    windows::CaptionTable captions;
    // The pair holds English first, then French. The French name is set at once, before any
    // language is applied.
    captions.addName(&control, {"Volume", "Sonorité"});
    EXPECT_EQ(control.accessibleName(), "Sonorité");
    captions.apply(0);
    EXPECT_EQ(control.accessibleName(), "Volume");
    // 7 is neither language, so the name stays as it was last set, "Volume"; it does not fall back
    // to French.
    captions.apply(7);
    EXPECT_EQ(control.accessibleName(), "Volume");
    captions.apply(1);
    EXPECT_EQ(control.accessibleName(), "Sonorité");
}

// The focused control shows a ring around it, whatever the style draws; it follows the focus
// and leaves with it.
TEST(FormWindowTest, AFocusRingFollowsTheFocus)
{
    fakes::FakeProgram program;
    TestWindow window(program.state);
    auto* first = windows::addButton(window, "first", 120, 120, 1200, 375, "One");
    auto* second = windows::addButton(window, "second", 120, 720, 1200, 375, "Two");
    window.setDesignSize(3000, 2000, false);
    window.show();
    window.activateWindow();
    // Focus moves as it does for a user only in an active window, so the test waits for that
    // before it looks for the ring.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* ring = window.findChild<QWidget*>("focusRing");
    ASSERT_NE(ring, nullptr);
    // A screen reader announces it as a window (a frame), not as a filler.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    for (QPushButton* button : {first, second}) {
        button->setFocus();
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(ring->geometry().contains(button->geometry()))
            << button->objectName().toStdString();
        // Containing the button without being equal to it means that the ring reaches beyond the
        // button on at least one side, where it can be seen.
        EXPECT_NE(ring->geometry(), button->geometry());
    }
    // The loop ended on second, so clearing its focus leaves no focused control in the window.
    second->clearFocus();
    EXPECT_FALSE(ring->isVisible());
}

namespace {
// WCAG 2.1 contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Gives a brightness from 0 for black to 1 for white. Each channel is made linear first, then
    // weighted, with green counting most and blue least.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments doesn't matter. Equal colours
    // give 1, and black with white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The focus ring and a highlighted item stand out on every colour a focusable control is drawn
// on: the window, fields, the alarm frames and the bands of the designs.
TEST(FormWindowTest, FocusAndHighlightStandOutOnTheDesignsColours)
{
    fakes::FakeProgram program;
    TestWindow window(program.state);
    const QColor highlight = window.palette().color(QPalette::Highlight);
    // Text has to reach 4.5, the WCAG limit for normal text, while the highlight against a
    // background needs 3, the limit for parts of controls.
    EXPECT_GE(contrast(window.palette().color(QPalette::HighlightedText), highlight), 4.5);
    // The values are in blue-green-red order: 0x00FFFF00 is cyan and 0x00C0FFFF a pale yellow. A
    // new background colour for a focusable control belongs in this list.
    for (const QColor& background :
         {window.palette().color(QPalette::Window), window.palette().color(QPalette::Base),
          windows::bgr(0x00FFFF00), windows::bgr(0x00C0FFFF), windows::bgr(0x00C0C000),
          windows::bgr(0x0000C0C0), windows::bgr(0x00FFFFC0)})
        EXPECT_GE(contrast(highlight, background), 3.0) << background.name().toStdString();
}

// A window taller than the screen keeps to the screen and scrolls inside; Tab keeps its order
// and brings the control it reaches into view.
TEST(FormWindowTest, ALargerWindowThanTheScreenScrollsInside)
{
    fakes::FakeProgram program;
    TestWindow window(program.state);
    auto* first = windows::addButton(window, "first", 120, 120, 1200, 375, "One");
    // 40000 twips put the button about 2667 pixels down, and the design height of 41000 is some
    // 2733 pixels, meant to be more than the screen can show.
    auto* last = windows::addButton(window, "last", 120, 40000, 1200, 375, "Two");
    window.setDesignSize(3000, 41000, false);
    QWidget::setTabOrder(first, last);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect room = window.screen()->availableGeometry();
    // The available area leaves out task bars and the like, so the window has to fit between them
    // and start no higher than their edge.
    EXPECT_LE(window.height(), room.height());
    EXPECT_GE(window.y(), room.top());
    auto* scrolled = window.findChild<QScrollArea*>("scrolled");
    ASSERT_NE(scrolled, nullptr);
    // The controls now sit on the widget inside the scroll area and no longer directly on the
    // window.
    EXPECT_TRUE(scrolled->widget()->isAncestorOf(last));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last);
    // The button's place is translated into the window's coordinates, scroll offset included.
    // Without scrolling it would lie far below the window's lower edge and the check would fail.
    const QRect shown(last->mapTo(&window, QPoint(0, 0)), last->size());
    EXPECT_TRUE(window.rect().contains(shown));
}
