// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/language.h"

namespace startup {

Language languageOf(std::int16_t langue)
{
    switch (langue) {
    case kLangueEnglish: return Language::English;
    case kLangueFrench: return Language::French;
    default: return Language::Design;
    }
}

} // namespace startup
