#include "engine/chime_engine.h"
#include "platform/clock.h"
#include "platform/do_not_disturb.h"
#include "platform/instance_channel.h"
#include "platform/keys.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "platform/sdl_audio.h"
#include "startup/main_program.h"
#include "windows/about.h"
#include "windows/chooser.h"
#include "windows/configuration.h"
#include "windows/dailyalarms.h"
#include "windows/tray.h"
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
    platform::StopKeys keys(platform::keySourceFor(QGuiApplication::platformName()));
    platform::QtMessageBox messageBox("TINTALEX");
    platform::SdlSoundDevice sound;
    platform::DesktopDoNotDisturb doNotDisturb;
    startup::ProgramState state(startup::Services{clock, keys, messageBox, sound, doNotDisturb});
    registerForm<windows::Form1>(state, startup::FormId::Form1);
    registerForm<windows::Form2>(state, startup::FormId::Form2);
    registerForm<windows::Form4>(state, startup::FormId::Form4);
    registerForm<windows::Form5>(state, startup::FormId::Form5);
    registerForm<windows::Form6>(state, startup::FormId::Form6);
    // The stop keys are listened for, and the panel shows the bell, only while the engine runs.
    state.forms.setFactory(startup::FormId::Form3, [&state, &keys] {
        auto engine = std::make_unique<engine::Form3>(state);
        keys.watchWhileAlive(engine->object());
        if (state.settings.icone != 0)
            new windows::PanelIcon(
                state, [&keys] { keys.requestStop(); }, engine->object());
        return engine;
    });

    const auto programPath = platform::programFolder() / platform::programFileName();
    const auto socketPath = platform::instanceFilePath(programPath, ".socket");
    platform::SingleInstance instance(programPath);
    const auto askRunning = [&socketPath](platform::InstanceRequest request) {
        return platform::askRunningInstance(socketPath, request);
    };
    if (!startup::Main(state, line, instance.alreadyRunning(), askRunning))
        return 0;
    if (state.forms.empty())
        return 0;
    // Only the instance that holds the lock gets here, so the socket is its own.
    platform::InstanceServer laterStarts(socketPath,
                                         [&state, &keys](platform::InstanceRequest request) {
                                             if (request == platform::InstanceRequest::Stop)
                                                 keys.requestStop();
                                             else
                                                 startup::BringWindowsForward(state);
                                         });
    return QApplication::exec();
}
