// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace startup {
namespace {

// A carriage return is not in this set, so it ends a number: "1\r2" reads as 1.
bool skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The text without the characters the number reading ignores.
std::string squeezed(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!skipped(c))
            out.push_back(c);
    return out;
}

// Reads up to the first character that is no digit of the radix; an empty text, as "&H" alone
// leaves, gives 0.
double radixNumber(const std::string& digits, int radix)
{
    // Digits past what 64 bits hold cannot be meaningful to the program; stop there.
    std::uint64_t value = 0;
    int count = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // The first branch above lets 8 and 9 through for octal too; this stops them, so "&O18"
        // reads as 1.
        if (d >= radix)
            break;
        // Sixteen hexadecimal digits fill 64 bits and 21 octal ones take 63, so the multiplication
        // below cannot overflow. Leading zeros count as digits here.
        if (++count > (radix == 16 ? 16 : 21))
            break;
        value = value * radix + d;
    }
    // Like the classic reading, a hexadecimal or octal number that fits 16 (or 32) bits is
    // taken as a signed two's-complement value: "&HFFFF" is -1.
    if (value <= 0xFFFF)
        return value > 0x7FFF ? static_cast<double>(value) - 65536.0 : static_cast<double>(value);
    // The sign depends on the value, not on how many digits were written: "&H8000" is -32768,
    // "&H10000" is 65536 and "&HFFFFFFFF" is -1.
    if (value <= 0xFFFFFFFFull)
        return value > 0x7FFFFFFF ? static_cast<double>(value) - 4294967296.0
                                  : static_cast<double>(value);
    return static_cast<double>(value);
}

} // namespace

// Blanks go first, so "1 2" reads as 12. The radix prefix must then come first: "-&H10" has a sign
// before it and gives 0.
double LeadingNumber(const std::string& text)
{
    const std::string s = squeezed(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return radixNumber(s.substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o')
            return radixNumber(s.substr(2), 8);
    }
    // Take the longest prefix of the shape [sign] digits [. digits] [E|D [sign] digits].
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number.push_back(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number.push_back(s[i++]);
            digits = true;
        }
    }
    // Digits on either side of the point are enough, so ".5" and "5." are numbers, while "-" or
    // "." alone is not.
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is gathered apart and joined only once it has a digit, so "12E+" still
        // reads as 12. Its letter becomes "e" because strtod does not know D: "1D3" is 1000.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exponent.push_back(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    // An overflow such as "1E999" comes back from strtod as infinity; the largest double of the
    // same sign replaces it, so callers get a finite number.
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value)
        ? value
        : (value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest());
}

std::int16_t ToInt16(double value)
{
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode is half-to-even
    // The limits are tested before the cast, which is undefined for a value outside the type:
    // 40000 gives 32767.
    if (rounded <= std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (rounded >= std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(rounded);
}

std::int16_t ReadNumber(const std::string& text) { return ToInt16(LeadingNumber(text)); }

// The leading blank does no harm on the way back, since LeadingNumber drops it.
std::string NumberText(long value)
{
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

} // namespace startup
