#include "engine/chime_engine.h"
#include "platform/clock.h"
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("TINTALEX");
    // The engine has no visible window; the program ends when its last window is unloaded.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::SystemClock clock;
    platform::X11KeyState keys;
    platform::QtMessageBox messageBox("TINTALEX");
    platform::SdlSoundDevice sound;
    startup::ProgramState state(startup::Services{clock, keys, messageBox, sound});
    state.forms.setFactory(startup::FormId::Form1,
                           [&state] { return std::make_unique<windows::Form1>(state); });
    state.forms.setFactory(startup::FormId::Form2,
                           [&state] { return std::make_unique<windows::Form2>(state); });
    state.forms.setFactory(startup::FormId::Form3,
                           [&state] { return std::make_unique<engine::Form3>(state); });
    state.forms.setFactory(startup::FormId::Form4,
                           [&state] { return std::make_unique<windows::Form4>(state); });
    state.forms.setFactory(startup::FormId::Form5,
                           [&state] { return std::make_unique<windows::Form5>(state); });
    state.forms.setFactory(startup::FormId::Form6,
                           [&state] { return std::make_unique<windows::Form6>(state); });

    platform::SingleInstance instance(platform::programFolder() / platform::programFileName());
    if (!startup::Main(state, commandLine(argc, argv), instance.alreadyRunning()))
        return 0;
    if (state.forms.empty())
        return 0;
    return QApplication::exec();
}
