#include "classic/profile.h"

#include "base/atomic_file.h"
#include "base/text.h"
#include "classic/log.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace classic {

namespace {

struct Line {
    std::string text; // without its line break
    std::string eol; // "\r\n", "\n", "\r", or "" for a last line with no break
};

// A settings line's blanks: spaces and tabs, never line breaks (the lines are already split).
constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view s) { return base::Trim(s, kBlanks); }

// Section and key names match without regard to ASCII case; the parsed file keys its maps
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

// Calls f(text, eol) for each line. Lines end in LF, CR LF or a lone CR (files from older
// Macs and from editors that keep them); each line keeps its own ending, so a write leaves the
// others byte for byte.
template <typename F> void forEachLine(std::string_view content, F f)
{
    while (!content.empty()) {
        const std::size_t end = content.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            f(content, std::string_view());
            return;
        }
        const bool crlf = content[end] == '\r' && end + 1 < content.size()
            && content[end + 1] == '\n';
        const std::size_t next = end + (crlf ? 2 : 1);
        f(content.substr(0, end), content.substr(end, next - end));
        content.remove_prefix(next);
    }
}

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    forEachLine(content, [&lines](std::string_view text, std::string_view eol) {
        lines.push_back({std::string(text), std::string(eol)});
    });
    return lines;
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
    std::optional<std::size_t> header;
    std::optional<std::size_t> key;
    std::optional<std::size_t> lastKey;
};

Place locate(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    Place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i].text)) {
            if (place.header)
                break; // the first matching section is the only one consulted
            if (base::EqualsIgnoringCase(*name, section))
                place.header = i;
            continue;
        }
        if (!place.header)
            continue;
        if (auto k = keyName(lines[i].text)) {
            place.lastKey = i;
            if (!place.key && base::EqualsIgnoringCase(*k, key))
                place.key = i;
        }
    }
    return place;
}

std::string valueOf(std::string_view line)
{
    std::string_view v = trimmed(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, v.find('\0')));
}

// A profile file as last read, with every key a read can find: the first section of each name
// and, in it, the first line of each key, as locate() would find them. It stands for the file
// for as long as the file on disk is the same one, so the dozens of reads at start-up parse a
// file once, however big.
struct ParsedProfile {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::string content; // what the lines below point into
    std::unordered_map<std::string, std::unordered_map<std::string, std::string_view>> keys;

    bool describes(const struct stat& st) const
    {
        return st.st_dev == device && st.st_ino == inode && st.st_size == size
            && st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec;
    }
};

std::shared_ptr<const ParsedProfile> parse(std::string content, const struct stat& st)
{
    auto parsed = std::make_shared<ParsedProfile>();
    parsed->device = st.st_dev;
    parsed->inode = st.st_ino;
    parsed->size = st.st_size;
    parsed->modified = st.st_mtim;
    parsed->content = std::move(content);
    std::unordered_map<std::string, std::string_view>* current = nullptr;
    forEachLine(parsed->content, [&](std::string_view text, std::string_view) {
        if (auto name = sectionName(text)) {
            auto [it, first] = parsed->keys.try_emplace(foldedName(*name));
            current = first ? &it->second : nullptr; // a repeated section is never consulted
        } else if (auto key = keyName(text); key && current) {
            current->try_emplace(foldedName(*key), text);
        }
    });
    return parsed;
}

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
    // The file at path as it is now, parsed; nothing when it is missing or not a regular file.
    std::shared_ptr<const ParsedProfile> get(const std::filesystem::path& path)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::lock_guard lock(mutex_);
            auto it = files_.find(path.native());
            if (it != files_.end() && it->second->describes(st))
                return it->second;
        }
        auto content = readAll(path, &st);
        if (!content)
            return nullptr;
        auto parsed = parse(std::move(*content), st);
        if (settled(st)) {
            std::lock_guard lock(mutex_);
            if (files_.size() >= kFiles)
                files_.clear();
            files_[path.native()] = parsed;
        }
        return parsed;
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
    std::unordered_map<std::string, std::shared_ptr<const ParsedProfile>> files_;
};

ProfileCache& profileCache()
{
    static ProfileCache cache;
    return cache;
}

} // namespace

std::filesystem::path windowsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::filesystem::path(config) / "tintalex";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".config" / "tintalex";
}

std::filesystem::path profilePath(const std::string& file)
{
    if (file.find('/') == std::string::npos)
        return windowsFolder() / file;
    return file;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& file)
{
    if (bufferSize == 0)
        return {};
    std::string value(base::TrimEnd(defaultValue, kBlanks));
    if (const auto parsed = profileCache().get(profilePath(file))) {
        const auto inSection = parsed->keys.find(foldedName(section));
        if (inSection != parsed->keys.end()) {
            const auto line = inSection->second.find(foldedName(key));
            if (line != inSection->second.end())
                value = valueOf(line->second);
        }
    }
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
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

    const std::filesystem::path path = base::writeTarget(profilePath(file));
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

    std::vector<Line> lines = splitLines(content);
    std::string eol = "\n";
    for (const Line& line : lines)
        if (!line.eol.empty()) {
            eol = line.eol;
            break;
        }
    const std::string entry = key + "=" + value;

    const Place place = locate(lines, section, key);
    if (place.key) {
        std::string& text = lines[*place.key].text;
        text = text.substr(0, text.find('=') + 1) + value;
    } else {
        const std::size_t after = place.header ? place.lastKey.value_or(*place.header) : 0;
        if (place.header) {
            if (lines[after].eol.empty())
                lines[after].eol = eol;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, Line{entry, eol});
        } else {
            if (!lines.empty() && lines.back().eol.empty())
                lines.back().eol = eol;
            lines.push_back({"[" + section + "]", eol});
            lines.push_back({entry, eol});
        }
    }

    std::string out;
    out.reserve(content.size() + entry.size() + section.size() + 8);
    for (const Line& line : lines)
        out += line.text + line.eol;
    const bool written = folder.replace(path.filename().string(), out);
    profileCache().forgetAll();
    return written;
}

} // namespace classic
