#include "startup/alarms.h"

#include "sound/player.h"
#include "startup/numbers.h"
#include "startup/settings.h"

namespace startup {

std::string AlarmKey(const std::string& stem, int n) { return stem + std::to_string(n); }

namespace {
// A flag is set only when its leading number is exactly 1: " 1", "01" and "1.0" are; "1.4" is not.
std::int16_t flag(const std::string& text) { return LeadingNumber(text) == 1.0 ? kTrue : kFalse; }
} // namespace

void LoadAlarm(Alarms& alarms, int n)
{
    Alarm& a = alarms.records_.at(n - 1);
    a.nom = ReadSettingText(AlarmKey("NomAlarm", n));
    a.heure = ReadSettingNumber(AlarmKey("HeureAlarm", n));
    a.minute = ReadSettingNumber(AlarmKey("MinuteAlarm", n));
    a.message = flag(ReadSettingText(AlarmKey("MessageAlarm", n)));
    a.actif = flag(ReadSettingText(AlarmKey("ActifAlarm", n)));
    a.son = ReadSettingText(AlarmKey("SonAlarm", n));
    if (a.son.empty())
        a.son = sound::kBeepSound;
}

} // namespace startup
