// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace startup {

// The languages as the settings' langue holds them.
inline constexpr std::int16_t kLangueEnglish = 0;
inline constexpr std::int16_t kLangueFrench = 1;

// The one language rule of what the program shows and says: its windows, the sound chooser's
// places, the panel icon's menu and the spoken time. langue 0 is English and 1 French. Any other
// value (a hand-edited file) names neither: every window keeps the texts it was designed with,
// which are French, and a text the designs did not have is given in French beside them. Nothing
// else tests langue itself.
enum class Language { English, French, Design };
Language languageOf(std::int16_t langue);

} // namespace startup
