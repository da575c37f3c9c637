// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace startup {

// The number at the start of a text: blanks, tabs and line feeds are skipped wherever they
// stand; "&H"/"&O" read hexadecimal/octal digits, otherwise sign, digits, decimals and
// exponent; reading stops at the first character that cannot continue the number. No number: 0.
double LeadingNumber(const std::string& text);

// LeadingNumber rounded half-to-even into a 16-bit integer; values beyond the range are clamped.
std::int16_t ToInt16(double value);
std::int16_t ReadNumber(const std::string& text);

// A number as the program writes it: one position for the sign, so " 1", " 23", "-1".
std::string NumberText(long value);

} // namespace startup
