#pragma once
// The game clock.  The main loop asks it once per frame for the seconds since
// the previous frame; the window pauses it while the user moves or sizes the
// window, so that time does not arrive as one huge frame.

#include <cstdint>

#include <boost/date_time/posix_time/posix_time_types.hpp>

class Timer {
public:
    virtual ~Timer() = default;

    // The next tick measures from its own moment.
    virtual void reset() = 0;
    // Total seconds counted by the ticks.
    virtual double getTime() const = 0;
    virtual int32_t getCounter() const = 0;
    // Seconds since the previous tick, added to the total.
    virtual double tick() = 0;

    // The installed timer; null before one is installed.
    static Timer* instance();
    // Installs the timer (the process owns it) and deletes the previous one.
    static void setInstance(Timer* timer);

    // 0 while paused, otherwise tick().
    double update();
    // Resuming also resets, so the paused period is never counted.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

private:
    bool paused_ = false;
};

// The clock over boost's microsecond local wall clock.  The first tick after
// creation or a reset gives 0, and so does a tick when the clock stepped back.
class TimerBoost : public Timer {
public:
    static void install();

    void reset() override { resetPending_ = true; }
    double getTime() const override { return total_; }
    int32_t getCounter() const override { return counter_; }
    double tick() override;

protected:
    // The current local time.
    virtual boost::posix_time::ptime now() const;

private:
    int32_t counter_ = 0;
    bool resetPending_ = true;
    boost::posix_time::ptime lastTime_;  // not a date-time until the first tick
    double total_ = 0.0;
};
