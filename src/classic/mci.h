// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The command-string side of the MIDI sequencer: words in, MCI error numbers out. What
// actually sounds is left to a Sequencer, so the rules of the language live in one place.
namespace classic::mci {

// The error numbers callers may see (MCI's own values, so they read as they always have).
enum Error : long {
    Ok = 0,
    InvalidDeviceName = 263, // no device is open under that alias
    UnrecognizedKeyword = 259,
    UnrecognizedCommand = 261,
    MissingCommandString = 267,
    MissingStringArgument = 269,
    UnsupportedFunction = 274,
    FileNotFound = 275,
    DuplicateAlias = 289,
    MissingDeviceName = 292,
    NoClosingQuote = 294,
    InvalidFile = 296,
};

// Where the interpreter's decisions go: one open device is one id, with the file it opened.
class Sequencer {
public:
    virtual ~Sequencer() = default;
    // Starts the file from its beginning, unless that device is already playing.
    virtual void play(int id, const std::filesystem::path& file) = 0;
    // Stops the device if it plays and forgets it.
    virtual void close(int id) = 0;
};

class Interpreter {
public:
    explicit Interpreter(Sequencer& sequencer) : sequencer_(sequencer) {}
    // Runs one command: "open <element> [alias <name>]", "play <name>", "close <name>|all",
    // "window <name> ...". Words match without regard to case; an element may be quoted.
    long send(const std::string& command);

private:
    struct Device {
        int id;
        std::filesystem::path file;
    };
    long open(const std::vector<std::string>& words);
    std::map<std::string, Device> devices_; // by alias, in lower case
    int lastId_ = 0;
    Sequencer& sequencer_;
};

} // namespace classic::mci
