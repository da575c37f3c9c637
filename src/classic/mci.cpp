// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic/mci.h"

#include "base/text.h"

#include <fstream>
#include <optional>
#include <vector>

namespace classic::mci {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits at blanks; a word that starts with a double quote runs to the next one, blanks
// included, and loses its quotes. Nothing comes back when a quote is left open.
std::optional<std::vector<std::string>> words(const std::string& command)
{
    // The command ends at the first NUL, as a C string would.
    const std::string text = command.substr(0, command.find('\0'));
    std::vector<std::string> result;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size())
            return result;
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            result.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !isBlank(text[i]))
                ++i;
            result.push_back(text.substr(start, i - start));
        }
    }
}

// Only standard MIDI files go to the sequencer; anything else is refused at open, as the
// sequencer refuses a file it cannot read.
long checkMidiFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return FileNotFound;
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic))
        return InvalidFile;
    return std::string(magic, sizeof magic) == "MThd" ? Ok : InvalidFile;
}

} // namespace

long Interpreter::send(const std::string& command)
{
    const auto parsed = words(command);
    if (!parsed)
        return NoClosingQuote;
    if (parsed->empty())
        return MissingCommandString;
    const std::string verb = base::LowerAscii(parsed->front());
    if (verb == "open")
        return open(*parsed);
    if (verb != "play" && verb != "close" && verb != "window")
        return UnrecognizedCommand;
    if (parsed->size() < 2)
        return MissingDeviceName;

    const std::string alias = base::LowerAscii((*parsed)[1]);
    if (verb == "close" && alias == "all") {
        for (const auto& [name, device] : devices_)
            sequencer_.close(device.id);
        devices_.clear();
        return Ok;
    }
    const auto found = devices_.find(alias);
    if (found == devices_.end())
        return InvalidDeviceName;
    // The sequencer has no window to show in.
    if (verb == "window")
        return UnsupportedFunction;
    if (parsed->size() > 2)
        return UnrecognizedKeyword;
    if (verb == "play") {
        sequencer_.play(found->second.id, found->second.file);
    } else {
        sequencer_.close(found->second.id);
        devices_.erase(found);
    }
    return Ok;
}

long Interpreter::open(const std::vector<std::string>& parsed)
{
    if (parsed.size() < 2)
        return MissingDeviceName;
    const std::string& element = parsed[1];
    std::string alias = element;
    for (std::size_t i = 2; i < parsed.size(); i += 2) {
        if (base::LowerAscii(parsed[i]) != "alias")
            return UnrecognizedKeyword;
        if (i + 1 == parsed.size())
            return MissingStringArgument;
        alias = parsed[i + 1];
    }
    alias = base::LowerAscii(alias);
    // One device per alias: a second open leaves the first one as it was.
    if (devices_.count(alias))
        return DuplicateAlias;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(element, ec);
    if (ec || element.empty())
        return FileNotFound;
    if (const long refused = checkMidiFile(file))
        return refused;
    devices_[alias] = Device{++lastId_, file};
    return Ok;
}

} // namespace classic::mci
