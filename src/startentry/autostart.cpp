#include "startentry/autostart.h"

#include "platform/profile.h"

#include <fstream>
#include <system_error>

namespace startentry {

namespace {

// One argument of an Exec line: quoted, with the characters that stay special inside quotes
// escaped, so a path with blanks or shell signs stays one plain file name.
std::string execArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%'; // a lone % would be taken for a field code
        quoted += c;
    }
    return quoted + "\"";
}

// A value of a desktop file: backslashes and control characters escaped, so nothing in it can
// end the line and start a key of its own.
std::string desktopValue(const std::string& text)
{
    std::string value;
    for (char c : text) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\r': value += "\\r"; break;
        case '\t': value += "\\t"; break;
        default: value += c;
        }
    }
    return value;
}

bool writeAtomically(const std::filesystem::path& file, const std::string& text)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return false;
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path AutostartFile()
{
    // The settings folder is $XDG_CONFIG_HOME/tintalex; the autostart folder is its sibling.
    return platform::windowsFolder().parent_path() / "autostart" / "tintalex.desktop";
}

std::string DesktopEntryText(const std::string& programPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Horlobronzix\n"
           "Comment=Chime clock\n"
           "Exec="
        + desktopValue(execArgument(programPath))
        + "\n"
          "Terminal=false\n";
}

bool MirrorAutostart(bool present, const std::string& programPath)
{
    const std::filesystem::path file = AutostartFile();
    if (present)
        return writeAtomically(file, DesktopEntryText(programPath));
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return !ec;
}

} // namespace startentry
