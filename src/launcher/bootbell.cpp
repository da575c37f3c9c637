// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// bootbell: opens the clock's welcome window by starting the main program, found beside this
// launcher, with "/START"; then ends at once. It has no window of its own.

#include "base/program.h"
#include "base/terminal.h"
#include "desktop/messagebox_qt.h"
#include "desktop/session_bus.h"

#include <QApplication>

#include <cstdio>
#include <spawn.h>

extern char** environ;

namespace {

constexpr const char* kMainProgram = "tintalex";

constexpr const char* kHelp
    = "Usage: bootbell\n"
      "       bootbell --help | --version\n"
      "\n"
      "Opens the welcome window of Horlobronzix, the chime clock: starts tintalex /START from\n"
      "its own folder and ends at once. Other arguments are ignored.\n"
      "See bootbell(1) and tintalex(1) for more.\n";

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
    // Answered in the terminal, as the clock does: nothing starts.
    if (const auto answer = base::TerminalAnswer(base::CommandLine(argc, argv), "bootbell",
                                                 kHelp)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (startMainProgram())
        return 0;
    // The box's application reaches the session bus on its own thread (its accessibility
    // bridge): a bus that does not answer must not hold the box back.
    desktop::checkSessionBus();
    QApplication app(argc, argv);
    desktop::QtMessageBox box("start");
    box.show("Erreur ! Essayez de lancer Horlobronzix par son chemin d'accès avec le paramètre "
             "/START",
             classic::MB_OK, "start");
    return 1;
}
