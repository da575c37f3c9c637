// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sdl_audio.h"
#include "base/clock.h"
#include "base/instance_channel.h"
#include "base/program.h"
#include "base/terminal.h"
#include "desktop/activation.h"
#include "desktop/do_not_disturb.h"
#include "desktop/messagebox_qt.h"
#include "desktop/notifications.h"
#include "desktop/session_bus.h"
#include "desktop/stop_keys.h"
#include "engine/chime_engine.h"
#include "startup/main_program.h"
#include "startup/settings_watch.h"
#include "windows/about.h"
#include "windows/chooser.h"
#include "windows/configuration.h"
#include "windows/dailyalarms.h"
#include "windows/tray.h"
#include "windows/welcome.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// SIGTERM (a log-out, an upgrade), SIGINT and SIGHUP end the program as its Quit does, from
// its event loop: what it writes is written whole, and what it shows on the desktop goes.
int signalPipe[2] = {-1, -1};

void onEndSignal(int /*signal*/)
{
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnEndSignals(QObject& context)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &context);
    // Not quit(): it first asks every window to close, and the welcome window refuses, as it
    // has no close button; the signal would then leave the program running.
    QObject::connect(notifier, &QSocketNotifier::activated, [] { QApplication::exit(0); });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// Each window is made, with its load steps, when the program first shows or loads it.
template <class Window> void registerForm(startup::ProgramState& state, startup::FormId id)
{
    state.forms.setFactory(id, [&state] { return std::make_unique<Window>(state); });
}

int runProgram(int& argc, char** argv, const std::string& line)
{
    // Before anything reaches the session bus: SDL goes without it, and Qt finds it answering
    // or finds none.
    audio::StartSdlWithoutSessionBus();
    desktop::checkSessionBus();
    QApplication app(argc, argv);
    quitOnEndSignals(app);
    QApplication::setApplicationName("TINTALEX");
    // The engine has no visible window; the program ends when its last window is unloaded.
    QApplication::setQuitOnLastWindowClosed(false);

    base::SystemClock clock;
    desktop::StopKeys keys(desktop::keySourceFor(QGuiApplication::platformName()));
    desktop::QtMessageBox messageBox("TINTALEX");
    audio::SdlSoundDevice sound;
    desktop::DesktopDoNotDisturb doNotDisturb;
    startup::ProgramState state(startup::Services{clock, keys, messageBox, sound, doNotDisturb});
    registerForm<windows::Form1>(state, startup::FormId::Form1);
    registerForm<windows::Form2>(state, startup::FormId::Form2);
    registerForm<windows::Form4>(state, startup::FormId::Form4);
    registerForm<windows::Form5>(state, startup::FormId::Form5);
    registerForm<windows::Form6>(state, startup::FormId::Form6);
    // The stop keys are listened for, and the panel shows the bell, only while the engine runs.
    state.forms.setFactory(startup::FormId::Form3, [&state, &keys] {
        // Connected early, so the bus is there when the first chime asks it.
        desktop::connectSessionBus();
        auto engine = std::make_unique<engine::Form3>(state);
        engine::Form3* form = engine.get();
        keys.watchWhileAlive(engine->object(), [form] { form->stopKeysPressed(); });
        if (state.settings.icone != 0) {
            auto* icon = new windows::PanelIcon(
                state, [form] { form->stopRequested(); }, engine->object());
            // The icon is the engine's child: it lives as long as the ticks that tell it.
            form->onEachTick([icon](const base::TimeOfDay& face) { icon->refreshAt(face); });
        }
        return engine;
    });

    const auto programPath = base::programFolder() / base::programFileName();
    const auto socketPath = base::instanceFilePath(programPath, ".socket");
    std::optional<base::SingleInstance> instance;
    const auto anotherInstanceRuns = [&instance, &programPath] {
        instance.emplace(programPath);
        return instance->alreadyRunning();
    };
    // Only a later start hands its launcher's token on, before its own box could spend it; the
    // first start leaves it to its first window.
    const auto askRunning = [&socketPath](base::InstanceRequest request) {
        return base::askRunningInstance(socketPath, request, desktop::takeLaunchActivationToken());
    };
    // The stop keys' command run again and again (a desktop shortcut held or pressed often)
    // while no clock runs: its "not running" box comes once, and a later one leaves it be.
    std::optional<base::SingleInstance> stopping;
    if (startup::ModeFromCommandLine(line) == startup::StartMode::Stop) {
        stopping.emplace(programPath, ".stop");
        if (stopping->alreadyRunning())
            return 0;
    }
    if (!startup::Main(state, line, anotherInstanceRuns, askRunning))
        return 0;
    if (state.forms.empty())
        return 0;
    // Edits another program makes to the settings are followed, never undone.
    startup::SettingsWatch settingsWatch(state);
    // Only the instance that holds the lock gets here, so the socket is its own.
    base::InstanceServer laterStarts(
        socketPath, [&state](base::InstanceRequest request, const std::string& activationToken) {
            if (request == base::InstanceRequest::Raise) {
                desktop::activateWith(activationToken,
                                      [&state] { startup::BringWindowsForward(state); });
                return true;
            }
            // Only a running engine has a stop question; without one, the asking start says that
            // no clock runs.
            auto* engine = state.forms.find<engine::Form3>(startup::FormId::Form3);
            if (engine)
                engine->stopRequested();
            return engine != nullptr;
        });
    const int status = QApplication::exec();
    // Boxes never answered would leave their notifications behind.
    desktop::withdrawAllNotifications(std::chrono::milliseconds(500));
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string line = base::CommandLine(argc, argv);
    // Answered before the application exists: no display, lock or window for a terminal user.
    if (const auto answer = startup::TerminalAnswer(line)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const int status = runProgram(argc, argv, line);
    // A session bus that never answered holds the D-Bus library's thread, and the library's
    // clean-up at exit would wait for it for good.
    if (!desktop::endSessionBus(std::chrono::seconds(1))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
