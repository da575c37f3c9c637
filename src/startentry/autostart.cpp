// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startentry/autostart.h"

#include "base/atomic_file.h"
#include "classic/profile.h"
#include "startentry/log.h"

#include <QUtf8StringView>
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

} // namespace

std::filesystem::path AutostartFile()
{
    // The settings folder is $XDG_CONFIG_HOME/tintalex; the autostart folder is its sibling.
    return classic::windowsFolder().parent_path() / "autostart" / "tintalex.desktop";
}

std::optional<std::string> DesktopEntryText(const std::string& programPath)
{
    if (!QUtf8StringView(programPath).isValidUtf8())
        return std::nullopt;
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
    if (present) {
        const std::optional<std::string> text = DesktopEntryText(programPath);
        if (!text) {
            qCWarning(logStartEntry, "cannot write %s: the program's path is not UTF-8",
                      file.c_str());
            return false;
        }
        return base::writeFileAtomically(file, *text);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec)
        qCWarning(logStartEntry, "cannot remove %s: %s", file.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace startentry
