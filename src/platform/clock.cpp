/*
 * Takes the system's time and splits it into local hour, minute and second.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

TimeOfDay SystemClock::now() const
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace platform
