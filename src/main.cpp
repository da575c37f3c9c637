#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "startup/main_program.h"

#include <QApplication>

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

// Until the real sound device is wired in, nothing sounds.
class SilentSound final : public platform::SoundDevice {
public:
    bool sndPlaySound(const std::string&, unsigned) override { return false; }
    long mciSendString(const std::string&) override { return 0; }
    void beep() override { }
};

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
    SilentSound sound;
    startup::ProgramState state(startup::Services{clock, keys, messageBox, sound});

    platform::SingleInstance instance(platform::programFolder() / platform::programFileName());
    if (!startup::Main(state, commandLine(argc, argv), instance.alreadyRunning()))
        return 0;
    if (state.forms.empty())
        return 0;
    return QApplication::exec();
}
