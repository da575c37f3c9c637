#pragma once

#include "startup/state.h"

#include <optional>
#include <string>

namespace startup {

enum class StartMode { Welcome, About, Setup, Engine };

// The mode a command line selects: the whole line, trimmed and upper-cased, must be a switch.
StartMode ModeFromCommandLine(const std::string& commandLine);

// The answer to a terminal user's "--help" or "--version" (the whole line, trimmed, in exactly
// that case), printed before anything starts. Every other line, even one that holds these
// options among other words, selects a start mode as before and gets no answer.
std::optional<std::string> TerminalAnswer(const std::string& commandLine);

// The program's start: refuses a second instance, reads the settings and the ten alarms,
// then opens the window of the mode. Returns false when the program must end at once.
bool Main(ProgramState& state, const std::string& commandLine, bool anotherInstanceRuns);

} // namespace startup
