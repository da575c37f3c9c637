// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startentry/start_list.h"

#include "base/text.h"

namespace startentry {

void ReplaceString(std::string& buffer, const std::string& toReplace,
                   const std::string& replacement)
{
    // An empty text matches at every position, so the loop below would never end.
    if (toReplace.empty())
        return;
    std::size_t from = 0;
    while ((from = buffer.find(toReplace, from)) != std::string::npos) {
        buffer.replace(from, toReplace.size(), replacement);
        // Text joined up by a cut is not searched again: cutting "ab" from "aabb" leaves "ab".
        from += replacement.size();
    }
}

bool ListHoldsEntry(const std::string& list, const std::string& entry)
{
    // Without this, an empty entry would be found in an empty list too.
    if (list.empty())
        return false;
    return base::UpperAscii(list).find(base::UpperAscii(entry)) != std::string::npos;
}

std::string ListWithEntry(const std::string& list, const std::string& entry)
{
    return list.empty() ? entry : list + "," + entry;
}

std::string ListWithoutEntry(std::string list, const std::string& entry)
{
    ReplaceString(list, entry, "");
    // Cutting "b" from "a,b" leaves "a,", then "a"; from "a,b,c" it leaves "a,,c".
    if (!list.empty() && list.back() == ',')
        list.pop_back();
    return list;
}

} // namespace startentry
