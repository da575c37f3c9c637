#include "base/clock.h"

#include <ctime>

namespace base {

TimeOfDay SystemClock::now() const
{
    const std::time_t t = std::time(nullptr);
    // localtime_r keeps the zone it first read; tzset looks at TZ and at /etc/localtime again
    // (one stat when neither changed), so a zone switched by the user is followed.
    tzset();
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday};
}

} // namespace base
