// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The text work on the log-on list: the `load` value of [windows] in win.ini, a text that
// other programs share, holding entries joined with ",".
namespace startentry {

// Replaces every occurrence of toReplace in buffer, letter case counting. The search goes on
// after each inserted replacement, so a replacement containing toReplace never loops; an
// empty toReplace leaves the buffer alone.
void ReplaceString(std::string& buffer, const std::string& toReplace,
                   const std::string& replacement);

// Whether the list names the entry anywhere, as a plain substring, letter case ignored. An
// empty entry is found in any non-empty list.
bool ListHoldsEntry(const std::string& list, const std::string& entry);

// The list with the entry appended after a ",", or the entry alone for an empty list.
std::string ListWithEntry(const std::string& list, const std::string& entry);

// The list with every exact-case occurrence of the entry cut out and then one final ","
// dropped. Other commas stay where they are.
std::string ListWithoutEntry(std::string list, const std::string& entry);

} // namespace startentry
