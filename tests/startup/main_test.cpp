// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "private_env.h"
#include "startup/main_program.h"
#include "version.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace startup;

namespace {

// A window that records its life in the registry.
struct ProbeForm final : QObject, Form {
    // Refers to the log of the owning Program, which is destroyed before its inherited part, so a
    // form must not write here from a destructor.
    std::vector<std::string>& log;
    std::string name;
    ProbeForm(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name))
    {
        // Written as this->name because the parameter of the same name has already been moved
        // from.
        log.push_back("load " + this->name);
    }
    void bringForward() override { log.push_back("show " + name); }
    void unloadSteps() override { log.push_back("unload " + name); }
    QObject& object() override { return *this; }
};

struct Program : fakes::FakeProgram {
    std::vector<std::string> log;
    // Only sets the factories; a "load" line appears when the registry builds a form. The lambdas
    // keep this, so a Program must not be copied or moved, and they own their name as a string
    // since they run after the loop.
    Program()
    {
        for (auto [id, name] : {std::pair{FormId::Form1, "Form1"},
                                {FormId::Form3, "Form3"},
                                {FormId::Form4, "Form4"},
                                {FormId::Form5, "Form5"}})
            state.forms.setFactory(id, [this, name = std::string(name)] {
                return std::make_unique<ProbeForm>(log, name);
            });
    }
};

// The lock as a start finds it: free, or held by another instance.
const TakeInstanceLock kFree = [] { return false; };
const TakeInstanceLock kHeld = [] { return true; };

} // namespace

// The line is stripped of spaces at its ends, upper-cased and compared whole: " /Start " is
// Welcome, but "/START now" and "/ABOUTX" fall back to Engine. A tab is not stripped, so
// "\t/START" is Engine as well.
TEST(StartMode, WholeTrimmedUpperCasedLine)
{
    const std::vector<std::pair<std::string, StartMode>> cases = {
        {"/START", StartMode::Welcome},   {"/start", StartMode::Welcome},
        {" /Start ", StartMode::Welcome}, {"/START now", StartMode::Engine},
        {"START", StartMode::Engine},     {"", StartMode::Engine},
        {"/setup", StartMode::Setup},     {"/ABOUT", StartMode::About},
        {"/ABOUTX", StartMode::Engine},   {"\t/START", StartMode::Engine},
        {" /stop ", StartMode::Stop},     {"/STOP now", StartMode::Engine},
    };
    for (const auto& [line, mode] : cases)
        EXPECT_EQ(ModeFromCommandLine(line), mode) << '"' << line << '"';
}

// The clock's own words (the rule that only the exact options answer is base's); the options
// are no start mode either.
TEST(StartMode, TerminalOptionsAnswerWithTheClocksHelp)
{
    const auto help = TerminalAnswer("--help");
    ASSERT_TRUE(help);
    // Searching backwards from position 0 tests that the text starts with the usage line.
    EXPECT_EQ(help->rfind("Usage: tintalex [/START | /SETUP | /ABOUT | /STOP]", 0), 0u) << *help;
    EXPECT_NE(help->find("press Ctrl+F11"), std::string::npos) << *help;
    EXPECT_EQ(TerminalAnswer(" --version "),
              std::string("tintalex (Horlobronzix) ") + base::version::full + "\n");
    EXPECT_FALSE(TerminalAnswer("--help /START"));
    EXPECT_EQ(ModeFromCommandLine("--HELP"), StartMode::Engine);
}

TEST(Main, SecondInstanceShowsTheBoxAndReadsNothing)
{
    Program p;
    // The file asks for langue 1; the 0 still found after Main shows that the settings were not
    // read.
    testenv::writeFile(kSettingsFile, "[chimes]\nlangue=1\n");
    EXPECT_FALSE(Main(p.state, "/START", kHeld));
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].text,
              "Horlobronzix est déjà en cours de fonctionnement ! / "
              "Horlobronzix is already running !");
    EXPECT_EQ(p.box.shown[0].title, "!!");
    EXPECT_EQ(p.box.shown[0].style, 48);
    EXPECT_EQ(p.state.settings.langue, 0);
    EXPECT_TRUE(p.log.empty());
}

TEST(Main, StopAsksTheRunningInstanceAndOpensNothing)
{
    // The running instance's answer alone decides: one without an engine refuses, as none
    // answers. The lock is never taken, so no clock started while the box waits is refused.
    for (bool answered : {false, true}) {
        Program p;
        std::vector<base::InstanceRequest> asked;
        bool lockTaken = false;
        // Records the call and would report the lock as held, so an attempt to take it shows up in
        // lockTaken.
        const TakeInstanceLock lock = [&lockTaken] { return lockTaken = true; };
        EXPECT_FALSE(Main(p.state, "/stop", lock, [&](base::InstanceRequest r) {
            asked.push_back(r);
            return answered;
        }));
        EXPECT_FALSE(lockTaken);
        EXPECT_EQ(asked, std::vector{base::InstanceRequest::Stop});
        EXPECT_TRUE(p.log.empty());
        // A running instance that accepted the request leaves nothing to report; the box is for
        // the refusal alone.
        if (answered) {
            EXPECT_TRUE(p.box.shown.empty());
            continue;
        }
        ASSERT_EQ(p.box.shown.size(), 1u);
        EXPECT_EQ(p.box.shown[0].text,
                  "Horlobronzix n'est pas en cours de fonctionnement ! / "
                  "Horlobronzix is not running !");
        EXPECT_EQ(p.box.shown[0].style, 48);
    }
}

TEST(Main, ASecondStartBringsTheRunningWindowsForwardThenShowsItsBox)
{
    Program p;
    std::vector<std::string> order;
    // The box writes into the same list as the requests, which makes their order visible: the
    // raise must come before a box that waits for the user.
    p.box.whileOpen = [&] { order.emplace_back("box"); };
    EXPECT_FALSE(Main(p.state, "/START", kHeld, [&](base::InstanceRequest r) {
        order.emplace_back(r == base::InstanceRequest::Raise ? "raise" : "stop");
        return true;
    }));
    EXPECT_EQ(order, (std::vector<std::string>{"raise", "box"}));
    EXPECT_TRUE(p.log.empty());
}

TEST(Main, BringWindowsForwardLeavesTheEngineHidden)
{
    Program p;
    p.state.forms.load(FormId::Form3);
    p.state.forms.show(FormId::Form1);
    // Drops the load and show lines of the setup, so what is left comes from BringWindowsForward:
    // Form1 is shown, and the engine, Form3, gets no show.
    p.log.clear();
    BringWindowsForward(p.state);
    EXPECT_EQ(p.log, std::vector<std::string>{"show Form1"});
}

// With only the engine running there is nothing to bring forward: the welcome window opens,
// once, as the bell's click opens it.
TEST(Main, BringWindowsForwardOpensTheWelcomeWindowWhenNoneIsOpen)
{
    Program p;
    p.state.forms.load(FormId::Form3);
    p.log.clear();
    BringWindowsForward(p.state);
    // The second call finds Form4 open and only shows it again, hence one load and two shows.
    BringWindowsForward(p.state);
    EXPECT_EQ(p.log, (std::vector<std::string>{"load Form4", "show Form4", "show Form4"}));
}

TEST(Main, NoSettingsFileStartsTheEngineWithDefaults)
{
    Program p;
    EXPECT_TRUE(Main(p.state, "", kFree));
    // The engine is loaded without being shown.
    EXPECT_EQ(p.log, std::vector<std::string>{"load Form3"});
    EXPECT_EQ(p.state.settings.langue, 0);
    EXPECT_EQ(p.state.settings.carheures, 0);
    EXPECT_EQ(p.state.settings.sonheures, "beep");
    EXPECT_EQ(p.state.settings.sondemis, "beep");
    EXPECT_EQ(p.state.settings.sonquarts, "beep");
    EXPECT_EQ(p.state.alarms[10].son, "beep");
    EXPECT_EQ(p.sound.volumesSet, std::vector<int>{100});
    // The defaults live in memory; a plain start must not create the file.
    EXPECT_FALSE(std::filesystem::exists(testenv::settingsFolder() / kSettingsFile));
}

TEST(Main, SwitchesOpenTheirWindows)
{
    for (auto [line, expected] :
         {std::pair{"/start", "show Form4"}, {"/SETUP", "show Form1"}, {"/About", "show Form5"}}) {
        Program p;
        EXPECT_TRUE(Main(p.state, line, kFree));
        EXPECT_EQ(p.log.back(), expected) << line;
        // The three switches open a window in place of the engine, not beside it.
        EXPECT_FALSE(p.state.forms.isLoaded(FormId::Form3));
    }
}

TEST(Main, TheDeviceStartsAtTheStoredVolumeInEveryMode)
{
    for (const char* line : {"", "/START", "/SETUP"}) {
        Program p;
        // The space before 35 must not spoil the number, and the device is set once: a default of
        // 100 set first would put a second entry in volumesSet.
        testenv::writeFile(kSettingsFile, "[chimes]\nvolume= 35\n");
        Main(p.state, line, kFree);
        EXPECT_EQ(p.sound.volumesSet, std::vector<int>{35}) << line;
    }
}

TEST(Main, EmptySoundsBecomeBeepInMemoryOnly)
{
    Program p;
    testenv::writeFile(kSettingsFile, "[chimes]\nsonheures=\nsondemis=d.wav\nNomAlarm2=Tea\n");
    Main(p.state, "", kFree);
    EXPECT_EQ(p.state.settings.sonheures, "beep");
    EXPECT_EQ(p.state.settings.sondemis, "d.wav");
    EXPECT_EQ(p.state.alarms[2].nom, "Tea");
    // The replacement of the empty sonheures must not reach the file, which stays as written byte
    // for byte.
    EXPECT_EQ(testenv::readFile(kSettingsFile),
              "[chimes]\nsonheures=\nsondemis=d.wav\nNomAlarm2=Tea\n");
}

// Showing loads a form only when it is not loaded yet, and loading does nothing for one that is,
// so the first four calls give two load lines.
TEST(FormRegistry, ShowLoadsOnceUnloadRunsStepsAndTheLastOneEndsTheProgram)
{
    Program p;
    p.state.forms.show(FormId::Form4);
    p.state.forms.show(FormId::Form4);
    p.state.forms.load(FormId::Form3);
    p.state.forms.load(FormId::Form3);
    EXPECT_EQ(p.log,
              (std::vector<std::string>{"load Form4", "show Form4", "show Form4", "load Form3"}));
    p.state.forms.unload(FormId::Form4);
    // Form3 is still loaded, though never shown, and that keeps the program going.
    EXPECT_FALSE(p.ended);
    p.state.forms.unload(FormId::Form4); // not loaded: nothing
    p.state.forms.unload(FormId::Form3);
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.log.back(), "unload Form3");
    // A window shown again after its unload is loaded anew.
    p.state.forms.show(FormId::Form4);
    EXPECT_EQ(p.log.back(), "show Form4");
    // The registry builds a new form, whose constructor logs the load just before the show.
    EXPECT_EQ(p.log[p.log.size() - 2], "load Form4");
}

TEST(FormRegistry, EndProgramRunsNoUnloadSteps)
{
    Program p;
    p.state.forms.show(FormId::Form4);
    p.state.forms.show(FormId::Form1);
    // Two forms are loaded and still the program ends; the last log line stays "show Form1", so no
    // unload line was written.
    p.state.forms.endProgram();
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.log.back(), "show Form1");
}
