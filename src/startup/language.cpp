/*
 * Turns the settings' langue number into a Language; 2 or -1, say, gives Design.
 */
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
