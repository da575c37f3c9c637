// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startentry/start_entry.h"

#include "base/program.h"
#include "base/text.h"
#include "classic/profile.h"
#include "classic/shortpath.h"
#include "startentry/autostart.h"
#include "startentry/log.h"
#include "startentry/start_list.h"

#include <exception>

namespace startentry {

namespace {

// Writes the new list, then makes the autostart entry agree with it.
EntryChange writeList(const std::string& list, const std::string& entry)
{
    EntryChange change;
    change.listWritten = classic::WritePrivateProfileString(kWindowsSection, kLoadKey, list,
                                                            kWinIni);
    // When the list could not be saved, the autostart file is left alone and mirrored stays false.
    if (change.listWritten) {
        // With no entry of our own there is nothing the desktop could start.
        const bool present = !entry.empty() && ListHoldsEntry(list, entry);
        change.mirrored = MirrorAutostart(present, entry);
        qCDebug(logStartEntry, "log-on list now \"%s\"; autostart entry %s%s", list.c_str(),
                present ? "written" : "removed", change.mirrored ? "" : " (failed)");
    }
    return change;
}

} // namespace

std::string StartEntryPath()
{
    return classic::ShortPath(
        base::JoinFolderAndFile(base::programFolder().string(), base::programFileName()));
}

std::string ReadLoadList()
{
    // The profile read cuts a value to its buffer less one; grow until something is left over.
    for (std::size_t size = 256;; size *= 2) {
        std::string value = classic::GetPrivateProfileString(kWindowsSection, kLoadKey, "", size,
                                                             kWinIni);
        // A full buffer may mean a cut value: at size 256, 254 characters are returned at once,
        // but 255 cause another read with 512.
        if (value.size() + 1 < size)
            return value;
    }
}

bool StartEntryFound() { return ListHoldsEntry(ReadLoadList(), StartEntryPath()); }

EntryChange AddStartEntry()
{
    try {
        const std::string list = ReadLoadList();
        const std::string entry = StartEntryPath();
        // An empty entry would still add a comma, turning "a" into "a,".
        if (entry.empty()) {
            qCWarning(logStartEntry, "cannot add the log-on entry: the program's own file is gone");
            return {};
        }
        return writeList(ListWithEntry(list, entry), entry);
    } catch (const std::exception& e) {
        qCWarning(logStartEntry, "cannot add the log-on entry: %s", e.what());
        return {};
    }
}

EntryChange RemoveStartEntry()
{
    try {
        const std::string entry = StartEntryPath();
        // With an empty entry nothing is cut except a final comma, and writeList() then removes
        // the autostart file.
        return writeList(ListWithoutEntry(ReadLoadList(), entry), entry);
    } catch (const std::exception& e) {
        qCWarning(logStartEntry, "cannot remove the log-on entry: %s", e.what());
        return {};
    }
}

} // namespace startentry
