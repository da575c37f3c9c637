// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/instance_channel.h"
#include "startup/state.h"

#include <functional>
#include <optional>
#include <string>

namespace startup {

enum class StartMode { Welcome, About, Setup, Engine, Stop };

// Hands a request to the instance that already runs; false when none took it.
using AskRunningInstance = std::function<bool(base::InstanceRequest)>;
// Takes the single-instance lock, held from then on; true when another instance holds it.
using TakeInstanceLock = std::function<bool()>;

// The mode a command line selects: the whole line, trimmed and upper-cased, must be a switch.
StartMode ModeFromCommandLine(const std::string& commandLine);

// The clock's answer to "--help" or "--version" (base::TerminalAnswer), printed before anything
// starts; every other line selects a start mode.
std::optional<std::string> TerminalAnswer(const std::string& commandLine);

// The program's start: refuses a second instance, reads the settings and the ten alarms,
// then opens the window of the mode. Returns false when the program must end at once.
// "/STOP" opens nothing and never takes the lock, so a clock started while its box waits
// runs: it asks the running instance for its stop question, or says that none runs. A second
// start of any other mode also asks the running one to bring its windows forward, so a
// covered window can be found again.
bool Main(ProgramState& state, const std::string& commandLine,
          const TakeInstanceLock& anotherInstanceRuns, const AskRunningInstance& askRunning = {});

// Brings every open window of the program forward (the hidden engine stays hidden); with none
// open, opens the welcome window.
void BringWindowsForward(ProgramState& state);

} // namespace startup
