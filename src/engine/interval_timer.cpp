#include "engine/interval_timer.h"

namespace engine {

IntervalTimer::IntervalTimer(std::function<void()> onTick)
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onTick));
}

void IntervalTimer::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    // Qt would run a 0 ms timer as fast as it can; here 0 means idle.
    if (milliseconds == 0)
        timer_.stop();
    else
        timer_.start(milliseconds);
}

} // namespace engine
