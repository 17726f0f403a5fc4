/*
 * Turns wall-clock readings into frame times. install() puts a TimerBoost in the one process-wide
 * slot, and update() then returns the seconds since the last tick, or 0 while paused. A reset only
 * sets a flag, which the next tick consumes.
 */
#include "engine/timer.h"

#include <memory>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

std::unique_ptr<Timer>& installed()
{
    static std::unique_ptr<Timer> timer;
    return timer;
}

}  // namespace

Timer* Timer::instance()
{
    return installed().get();
}

void Timer::setInstance(Timer* timer)
{
    if (timer == installed().get())
        return;  // installing the installed timer again must not delete it
    installed().reset(timer);
}

double Timer::update()
{
    if (paused_)
        return 0.0;
    return tick();
}

void Timer::setPaused(bool paused)
{
    paused_ = paused;
    if (!paused)
        reset();
}

void TimerBoost::install()
{
    Timer::setInstance(new TimerBoost);
}

boost::posix_time::ptime TimerBoost::now() const
{
    return boost::posix_time::microsec_clock::local_time();
}

double TimerBoost::tick()
{
    const boost::posix_time::ptime current = now();
    if (resetPending_) {
        resetPending_ = false;
        // Start and end are now equal, so the period is empty and the null check below returns 0.
        lastTime_ = current;
    }
    const boost::posix_time::time_period period(lastTime_, current);
    // Stored before the early return, so after the clock steps back the next tick measures from
    // the new reading.
    lastTime_ = current;
    if (period.is_null())
        return 0.0;
    const double dt = static_cast<double>(period.length().total_microseconds()) / 1000000.0;
    total_ += dt;
    return dt;
}
