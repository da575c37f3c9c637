// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/main_program.h"

#include "base/log.h"
#include "base/terminal.h"
#include "base/text.h"
#include "classic/profile.h"
#include "startup/log.h"
#include "startup/settings_watch.h"

namespace startup {

namespace {

constexpr const char* kHelp
    = "Usage: tintalex [/START | /SETUP | /ABOUT | /STOP]\n"
      "       tintalex --help | --version\n"
      "\n"
      "Horlobronzix, a chime clock: it strikes the hours, plays the half and quarter hours and\n"
      "rings up to ten daily alarms.\n"
      "\n"
      "With no switch, or with any text that is not one, the clock starts at once without a\n"
      "window; this is how it runs from log-on.\n"
      "\n"
      "  /START     open the welcome window (what bootbell does)\n"
      "  /SETUP     open the configuration window\n"
      "  /ABOUT     open the About window\n"
      "  /STOP      have the running clock ask its stop question\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n"
      "\n"
      "Switches may be written in any case. To stop the running clock, press Ctrl+F11 (or run\n"
      "tintalex /STOP) and answer Yes. Settings live in ~/.config/tintalex/zvq123.ini.\n"
      "See tintalex(1) for more.\n";

} // namespace

std::optional<std::string> TerminalAnswer(const std::string& commandLine)
{
    return base::TerminalAnswer(commandLine, "tintalex", kHelp);
}

StartMode ModeFromCommandLine(const std::string& commandLine)
{
    const std::string line = base::UpperAscii(base::SwitchText(commandLine));
    if (line == "/START")
        return StartMode::Welcome;
    if (line == "/ABOUT")
        return StartMode::About;
    if (line == "/SETUP")
        return StartMode::Setup;
    if (line == "/STOP")
        return StartMode::Stop;
    return StartMode::Engine;
}

bool Main(ProgramState& state, const std::string& commandLine,
          const TakeInstanceLock& anotherInstanceRuns, const AskRunningInstance& askRunning)
{
    const auto ask = [&askRunning](base::InstanceRequest request) {
        return askRunning && askRunning(request);
    };
    if (ModeFromCommandLine(commandLine) == StartMode::Stop) {
        // The lock is not asked: only the running instance's answer tells that a clock took
        // the request, and the box below must not hold the lock while it waits.
        if (!ask(base::InstanceRequest::Stop)) {
            qCDebug(logProcess) << "/STOP: no running clock took the request";
            state.services.messageBox.show("Horlobronzix n'est pas en cours de fonctionnement ! / "
                                           "Horlobronzix is not running !",
                                           classic::MB_ICONEXCLAMATION, "!!");
        }
        return false;
    }
    if (anotherInstanceRuns()) {
        qCDebug(logProcess) << "another clock runs: it is asked to bring its windows forward";
        // First, so the box comes up in front of the windows it brought forward.
        ask(base::InstanceRequest::Raise);
        state.services.messageBox.show("Horlobronzix est déjà en cours de fonctionnement ! / "
                                       "Horlobronzix is already running !",
                                       classic::MB_ICONEXCLAMATION, "!!");
        return false;
    }

    LoadSettings(state);

    qCDebug(logEngine, "settings read from %s; command line \"%s\"",
            classic::profilePath(kSettingsFile).c_str(), commandLine.c_str());
    switch (ModeFromCommandLine(commandLine)) {
    case StartMode::Welcome: state.forms.show(FormId::Form4); break;
    case StartMode::About:
        // The About window needs nothing from startup; the program ends when it goes.
        state.forms.show(FormId::Form5);
        break;
    case StartMode::Setup: state.forms.show(FormId::Form1); break;
    case StartMode::Engine: state.forms.load(FormId::Form3); break;
    case StartMode::Stop: break; // handled above
    }
    return true;
}

void BringWindowsForward(ProgramState& state)
{
    bool shown = false;
    for (FormId id : {FormId::Form4, FormId::Form1, FormId::Form6, FormId::Form2, FormId::Form5})
        if (Form* form = state.forms.find(id)) {
            form->bringForward();
            shown = true;
        }
    // Only the hidden engine runs: the welcome window, as the bell's click opens it, is the one
    // way back to the windows on a desktop whose panel takes no icons.
    if (!shown)
        state.forms.show(FormId::Form4);
}

} // namespace startup
