// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text.h"

#include <algorithm>

namespace base {

namespace {

// Folds case and trims on bytes: sameLetter compares through lower, so EqualsIgnoringCase and
// LowerAscii agree on which names match. Trimming returns views into the caller's text, which must
// outlive them, while case changes and path joining return new strings.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameLetter(char a, char b) { return lower(a) == lower(b); }

} // namespace

std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName)
{
    std::string path = folder;
    // An empty folder gets the slash too, so "" and "a" give "/a"; empty() goes first because
    // back() needs a character.
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + fileName;
}

std::string_view TrimEnd(std::string_view text, std::string_view blanks)
{
    const std::size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text, std::string_view blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    // With blanks alone, first is npos, and substr(npos) would throw.
    return first == std::string_view::npos ? std::string_view()
                                           : TrimEnd(text.substr(first), blanks);
}

std::string UpperAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

std::string LowerAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lower);
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Both ends are passed, so texts of different lengths compare unequal without reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLetter);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end)
{
    // The size test keeps the subtraction from wrapping below zero.
    return text.size() >= end.size()
        && EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

} // namespace base
