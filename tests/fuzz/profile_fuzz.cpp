// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the profile reader over any file bytes, and a write read back.
#include "classic/profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folder()
{
    static const std::string dir = [] {
        // Memory-backed when possible: every write is synced to disk.
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/tintalex-fuzz-XXXXXX"
                                                            : "/tmp/tintalex-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return dir;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Names a write and a read agree on: no blanks at the ends, nothing a line gives a meaning to.
bool plainName(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.front() == '\t' || name.back() == ' '
        || name.back() == '\t' || name.front() == ';' || name.front() == '[')
        return false;
    return name.find_first_of(std::string("=[]\r\n\0", 6)) == std::string::npos;
}

// A stored value as a read gives it back: blanks around it dropped, then one pair of matching
// quotes.
std::string asRead(std::string value)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.back()))
        value.pop_back();
    std::size_t start = 0;
    while (start < value.size() && blank(value[start]))
        ++start;
    value.erase(0, start);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static unsigned long run = 0;
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(16);
    const std::string key = input.ConsumeRandomLengthString(16);
    const std::string value = input.ConsumeRandomLengthString(32);
    const std::size_t buffer = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::string content = input.ConsumeRemainingBytesAsString();

    const std::string file = folder() + "/t.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    // An old, distinct time stamp each run, so the second read comes from the parsed copy.
    const std::time_t when = std::time(nullptr) - 3600 - static_cast<std::time_t>(++run % 100000);
    const timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);

    const std::string first = classic::GetPrivateProfileString(section, key, "d ", buffer, file);
    if ((buffer == 0 && !first.empty()) || (buffer > 0 && first.size() >= buffer))
        std::abort();
    if (classic::GetPrivateProfileString(section, key, "d ", buffer, file) != first)
        std::abort();

    const bool written = classic::WritePrivateProfileString(section, key, value, file);
    const std::string after = readFile(file);
    if (!written && after != content)
        std::abort(); // a refused write changes nothing
    if (written && plainName(section) && plainName(key)) {
        const std::string back = classic::GetPrivateProfileString(section, key, "", 4096, file);
        if (back != asRead(value))
            std::abort();
    }
    return 0;
}
