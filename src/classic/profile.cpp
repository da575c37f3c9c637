// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic/profile.h"

#include "base/atomic_file.h"
#include "base/program.h"
#include "base/text.h"
#include "classic/log.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace classic {

namespace {

// A line as it lies in a file's content.
struct Line {
    std::string_view text; // without its line break
    std::string_view eol; // "\r\n", "\n", "\r", or "" for a last line with no break
};

// A settings line's blanks: spaces and tabs, never line breaks (the lines are already split).
constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view s) { return base::Trim(s, kBlanks); }

// Section and key names match without regard to ASCII case; the cache keys its maps
// by this folded form.
std::string foldedName(std::string_view name) { return base::LowerAscii(name); }

// The whole file, or nothing when it is missing, not a regular file or unreadable. identity,
// when given, receives the file's status as it was before the first byte was read.
std::optional<std::string> readAll(const std::filesystem::path& path,
                                   struct stat* identity = nullptr)
{
    // Opening without waiting: a FIFO or a device at the name would otherwise hold the
    // program until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        if (n == 0)
            content = std::move(bytes);
        if (identity)
            *identity = st;
    }
    ::close(fd);
    return content;
}

// Editors on Windows begin a UTF-8 file with a byte-order mark. It is no part of the first
// line: reads look past it and writes keep it where it was.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutMark(std::string_view content)
{
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        content.remove_prefix(kByteOrderMark.size());
    return content;
}

// Calls f(text, eol) for each line, after any byte-order mark, for as long as f returns true. Lines
// end in LF, CR LF or a lone CR (files from older Macs and from editors that keep them); each line
// keeps its own ending, so a write leaves the others byte for byte.
template <typename F> void forEachLine(std::string_view content, F f)
{
    content = withoutMark(content);
    while (!content.empty()) {
        const std::size_t end = content.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            f(content, std::string_view());
            return;
        }
        const bool crlf = content[end] == '\r' && end + 1 < content.size()
            && content[end + 1] == '\n';
        const std::size_t next = end + (crlf ? 2 : 1);
        if (!f(content.substr(0, end), content.substr(end, next - end)))
            return;
        content.remove_prefix(next);
    }
}

// A section header's name, or nothing when the line is not a header.
std::optional<std::string_view> sectionName(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    return trimmed(
        t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key of a "key=value" line, or nothing for comments, blank lines and headers.
std::optional<std::string_view> keyName(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return trimmed(t.substr(0, eq));
}

// Where a section and a key stand in the file: the first matching section and, inside it, the
// first matching key and the last key line (after which a new key goes).
struct Place {
    std::optional<Line> header;
    std::optional<Line> key;
    std::optional<Line> lastKey;
};

Place locate(std::string_view content, std::string_view section, std::string_view key)
{
    Place place;
    forEachLine(content, [&](std::string_view text, std::string_view eol) {
        if (auto name = sectionName(text)) {
            if (place.header)
                return false; // the first matching section is the only one consulted
            if (base::EqualsIgnoringCase(*name, section))
                place.header = Line{text, eol};
            return true;
        }
        if (!place.header)
            return true;
        if (auto k = keyName(text)) {
            place.lastKey = Line{text, eol};
            if (!place.key && base::EqualsIgnoringCase(*k, key))
                place.key = Line{text, eol};
        }
        return true;
    });
    return place;
}

std::string valueOf(std::string_view line)
{
    std::string_view v = trimmed(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, v.find('\0')));
}

// One section as reads find it: the first line of each key in the first section of the name,
// by folded key name.
using SectionKeys = std::unordered_map<std::string, std::string_view>;

SectionKeys readSection(std::string_view content, std::string_view section)
{
    SectionKeys keys;
    bool inside = false;
    forEachLine(content, [&](std::string_view text, std::string_view) {
        if (auto name = sectionName(text)) {
            if (inside)
                return false; // a repeated section is never consulted
            inside = base::EqualsIgnoringCase(*name, section);
            return true;
        }
        if (auto key = keyName(text); inside && key)
            keys.try_emplace(foldedName(*key), text);
        return true;
    });
    return keys;
}

// A file as last read, for as long as the file on disk is the same one, so the dozens of reads
// at start-up read it once; each section is parsed the first time a read asks for it. Nothing
// is kept once ForgetProfileFiles() is called.
class CachedProfile {
public:
    CachedProfile(std::string content, const struct stat& st)
        : device_(st.st_dev)
        , inode_(st.st_ino)
        , size_(st.st_size)
        , modified_(st.st_mtim)
        , content_(std::move(content))
    {}

    bool describes(const struct stat& st) const
    {
        return st.st_dev == device_ && st.st_ino == inode_ && st.st_size == size_
            && st.st_mtim.tv_sec == modified_.tv_sec && st.st_mtim.tv_nsec == modified_.tv_nsec;
    }

    std::optional<std::string> value(std::string_view section, std::string_view key)
    {
        auto keys = sections_.find(foldedName(section));
        if (keys == sections_.end())
            keys = sections_.emplace(foldedName(section), readSection(content_, section)).first;
        const auto line = keys->second.find(foldedName(key));
        if (line == keys->second.end())
            return std::nullopt;
        return valueOf(line->second);
    }

private:
    dev_t device_;
    ino_t inode_;
    off_t size_;
    timespec modified_;
    std::string content_; // what the sections' lines point into
    std::unordered_map<std::string, SectionKeys> sections_; // by folded section name
};

// A file changed within this many seconds may change again without its time stamp moving, on
// file systems that count time coarsely (FAT counts in 2 s): such a file is read afresh.
constexpr time_t kSettledSeconds = 2;

bool settled(const struct stat& st)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec > kSettledSeconds;
}

class ProfileCache {
public:
    // The key's value in the file at path as it is now; nothing when the file (a regular one),
    // the section or the key is missing.
    std::optional<std::string> value(const std::filesystem::path& path, std::string_view section,
                                     std::string_view key)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::lock_guard lock(mutex_);
            const auto file = files_.find(path.native());
            if (file != files_.end() && file->second->describes(st))
                return file->second->value(section, key);
        }
        auto content = readAll(path, &st);
        if (!content)
            return std::nullopt;
        // Held by pointer: the sections point into its content, which must never move.
        auto file = std::make_unique<CachedProfile>(std::move(*content), st);
        std::optional<std::string> found = file->value(section, key);
        if (settled(st)) {
            std::lock_guard lock(mutex_);
            if (files_.size() >= kFiles && !files_.contains(path.native()))
                files_.clear();
            files_.insert_or_assign(path.native(), std::move(file));
        }
        return found;
    }

    void forgetAll()
    {
        std::lock_guard lock(mutex_);
        files_.clear();
    }

private:
    // The program reads two files (its settings and win.ini); a few more cost little.
    static constexpr std::size_t kFiles = 4;
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<CachedProfile>> files_;
};

ProfileCache& profileCache()
{
    static ProfileCache cache;
    return cache;
}

// Where a view into content begins in it.
std::size_t offsetIn(std::string_view content, std::string_view part)
{
    return static_cast<std::size_t>(part.data() - content.data());
}

// content with the key set to value, or nothing when it already holds exactly that value.
std::optional<std::string> withKey(const std::string& content, const std::string& section,
                                   const std::string& key, const std::string& value)
{
    const Place place = locate(content, section, key);
    std::string out;
    if (place.key) {
        const std::string_view line = place.key->text;
        const std::size_t from = offsetIn(content, line) + line.find('=') + 1;
        const std::size_t to = offsetIn(content, line) + line.size();
        if (std::string_view(content).substr(from, to - from) == value)
            return std::nullopt;
        out.reserve(content.size() + value.size());
        out.append(content, 0, from).append(value).append(content, to);
        return out;
    }
    // New lines take the file's own line break.
    const std::string_view lines = withoutMark(content);
    const std::size_t firstBreak = lines.find_first_of("\r\n");
    std::string_view eol = "\n";
    if (firstBreak != std::string_view::npos)
        eol = lines.substr(firstBreak, lines.substr(firstBreak, 2) == "\r\n" ? 2 : 1);
    std::string entry = key + "=" + value;
    entry += eol;
    if (place.header) {
        const Line after = place.lastKey.value_or(*place.header);
        const std::size_t end = offsetIn(content, after.text) + after.text.size()
            + after.eol.size();
        out.reserve(content.size() + entry.size() + eol.size());
        out.append(content, 0, end);
        if (after.eol.empty())
            out += eol;
        out.append(entry).append(content, end);
        return out;
    }
    out.reserve(content.size() + section.size() + entry.size() + 2 * eol.size() + 2);
    out.append(content);
    if (!lines.empty() && lines.back() != '\n' && lines.back() != '\r')
        out += eol;
    out.append("[").append(section).append("]").append(eol).append(entry);
    return out;
}

} // namespace

std::filesystem::path windowsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::filesystem::path(config) / "tintalex";
    const std::filesystem::path home = base::homeFolder();
    return home.empty() ? home : home / ".config" / "tintalex";
}

std::filesystem::path profilePath(const std::string& file)
{
    if (file.find('/') != std::string::npos)
        return file;
    // Without a folder a bare name would lead into whatever folder is current.
    const std::filesystem::path folder = windowsFolder();
    return folder.empty() ? folder : folder / file;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& file)
{
    if (bufferSize == 0)
        return {};
    std::string value(base::TrimEnd(defaultValue, kBlanks));
    if (auto stored = profileCache().value(profilePath(file), section, key))
        value = std::move(*stored);
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

void ForgetProfileFiles()
{
    profileCache().forgetAll();
    // A big section leaves many small blocks behind, which the allocator keeps for itself
    // unless asked to give them back.
    ::malloc_trim(0);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file)
{
    // A line break would end the line early and let the rest stand as keys or sections of
    // their own; such a text cannot be stored, so the file is left as it is.
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            qCWarning(logSettings, "cannot write [%s] %s in %s: a line break or NUL in the text",
                      section.c_str(), key.c_str(), file.c_str());
            return false;
        }

    const std::filesystem::path named = profilePath(file);
    if (named.empty()) {
        qCWarning(logSettings, "cannot write %s: there is no settings folder", file.c_str());
        return false;
    }
    const std::filesystem::path path = base::writeTarget(named);
    if (path.empty()) {
        qCWarning(logSettings, "cannot write %s: its link leads nowhere", file.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    base::LockedFolder folder(path.parent_path());
    if (!folder.held())
        return false;

    std::string content;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        auto existing = readAll(path);
        if (!existing) {
            // A file we cannot read is never replaced: its content would be lost.
            qCWarning(logSettings, "cannot write %s: it cannot be read as a file", path.c_str());
            return false;
        }
        content = std::move(*existing);
    }

    // Writing the value the key already holds would change nothing, yet rewrite the whole file.
    const auto out = withKey(content, section, key, value);
    if (!out)
        return true;
    const bool written = folder.replace(path.filename().string(), *out);
    profileCache().forgetAll();
    return written;
}

} // namespace classic
