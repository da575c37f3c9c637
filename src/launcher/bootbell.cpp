// bootbell: opens the clock's welcome window by starting the main program, found beside this
// launcher, with "/START"; then ends at once. It has no window of its own.

#include "base/program.h"
#include "desktop/messagebox_qt.h"

#include <QApplication>

#include <spawn.h>

extern char** environ;

namespace {

constexpr const char* kMainProgram = "tintalex";

// Starts the main program from the launcher's folder without a shell and without waiting.
bool startMainProgram()
{
    // The launcher's own folder, where its executable really lies (a link to it is followed).
    const std::filesystem::path folder = base::programFolder();
    if (!base::setCurrentFolder(folder))
        return false;
    const std::string path = (folder / kMainProgram).string();
    char program[] = "tintalex";
    char startSwitch[] = "/START";
    char* argv[] = {program, startSwitch, nullptr};
    pid_t child = 0;
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (startMainProgram())
        return 0;
    QApplication app(argc, argv);
    desktop::QtMessageBox box("start");
    box.show("Erreur ! Essayez de lancer Horlobronzix par son chemin d'accès avec le paramètre "
             "/START",
             classic::MB_OK, "start");
    return 1;
}
