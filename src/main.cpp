#include "engine/chime_engine.h"
#include "platform/clock.h"
#include "platform/do_not_disturb.h"
#include "platform/keys.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "platform/sdl_audio.h"
#include "startup/main_program.h"
#include "windows/about.h"
#include "windows/chooser.h"
#include "windows/configuration.h"
#include "windows/dailyalarms.h"
#include "windows/welcome.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The whole argument text, taken as one string as the program's switches expect.
std::string commandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

// Each window is made, with its load steps, when the program first shows or loads it.
template <class Window> void registerForm(startup::ProgramState& state, startup::FormId id)
{
    state.forms.setFactory(id, [&state] { return std::make_unique<Window>(state); });
}

} // namespace

int main(int argc, char** argv)
{
    const std::string line = commandLine(argc, argv);
    // Answered before the application exists: no display, lock or window for a terminal user.
    if (const auto answer = startup::TerminalAnswer(line)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("TINTALEX");
    // The engine has no visible window; the program ends when its last window is unloaded.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::SystemClock clock;
    platform::X11KeyState keys;
    platform::QtMessageBox messageBox("TINTALEX");
    platform::SdlSoundDevice sound;
    platform::DesktopDoNotDisturb doNotDisturb;
    startup::ProgramState state(startup::Services{clock, keys, messageBox, sound, doNotDisturb});
    registerForm<windows::Form1>(state, startup::FormId::Form1);
    registerForm<windows::Form2>(state, startup::FormId::Form2);
    registerForm<engine::Form3>(state, startup::FormId::Form3);
    registerForm<windows::Form4>(state, startup::FormId::Form4);
    registerForm<windows::Form5>(state, startup::FormId::Form5);
    registerForm<windows::Form6>(state, startup::FormId::Form6);

    platform::SingleInstance instance(platform::programFolder() / platform::programFileName());
    if (!startup::Main(state, line, instance.alreadyRunning()))
        return 0;
    if (state.forms.empty())
        return 0;
    return QApplication::exec();
}
