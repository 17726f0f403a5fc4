/*
 * Checks how the timer turns clock readings into elapsed seconds, and how the global timer is
 * replaced. A call to update() or tick() returns the time since the previous reading and adds it
 * to getTime(). The first two tests move a clock by hand through an overridden now(); the last one
 * installs the real timer and sleeps.
 */
#include "engine/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using boost::posix_time::microseconds;
using boost::posix_time::ptime;

// A clock the test moves by hand.
struct ManualTimer : TimerBoost {
    // Not owned. The test moves the time it points at, and now() reads it afresh on each call.
    ptime* clock;
    explicit ManualTimer(ptime* c) : clock(c) {}
    ptime now() const override { return *clock; }
};

struct Counted : TimerBoost {
    explicit Counted(int* d) : destroyed(d) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};

TEST(Timer, FirstTickPauseAndResumeGiveZero)
{
    ptime clock(boost::gregorian::date(2024, 3, 1), microseconds(0));
    ManualTimer timer(&clock);
    EXPECT_EQ(timer.update(), 0.0);
    clock += microseconds(20000);
    EXPECT_DOUBLE_EQ(timer.update(), 0.02);
    clock += microseconds(5000);
    EXPECT_DOUBLE_EQ(timer.update(), 0.005);
    EXPECT_DOUBLE_EQ(timer.getTime(), 0.025);

    timer.setPaused(true);
    clock += microseconds(3000000);
    // The 3 s spent paused are lost for good: they appear neither here nor in the total.
    EXPECT_EQ(timer.update(), 0.0);
    EXPECT_DOUBLE_EQ(timer.getTime(), 0.025);
    timer.setPaused(false);
    clock += microseconds(1000);
    EXPECT_EQ(timer.update(), 0.0);  // measuring restarts here
    clock += microseconds(10000);
    EXPECT_DOUBLE_EQ(timer.update(), 0.01);
    EXPECT_DOUBLE_EQ(timer.getTime(), 0.035);
    EXPECT_EQ(timer.getCounter(), 0);
}

TEST(Timer, ClockSteppingBackGivesZero)
{
    ptime clock(boost::gregorian::date(2024, 3, 1), microseconds(5000000));
    ManualTimer timer(&clock);
    timer.tick();
    clock -= microseconds(2000000);
    // The reading went back 2 s, which counts as 0, not as -2. The earlier reading becomes the new
    // reference, so the next 0.5 s counts in full.
    EXPECT_EQ(timer.tick(), 0.0);
    EXPECT_EQ(timer.getTime(), 0.0);
    clock += microseconds(500000);
    EXPECT_DOUBLE_EQ(timer.tick(), 0.5);
}

TEST(Timer, InstallReplacesAndDeletesThePreviousTimer)
{
    int destroyed = 0;
    Timer::setInstance(new Counted(&destroyed));
    Timer* first = Timer::instance();
    ASSERT_NE(first, nullptr);
    // Installing the timer already in place must not delete it.
    Timer::setInstance(first);
    EXPECT_EQ(destroyed, 0);
    TimerBoost::install();
    // The pointer in first is dangling from here on.
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(Timer::instance(), nullptr);

    // The real clock: two ticks 20 ms apart.
    Timer& timer = *Timer::instance();
    EXPECT_EQ(timer.update(), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double dt = timer.update();
    EXPECT_GE(dt, 0.019);
    // The upper bound is loose because a sleep may last longer than asked.
    EXPECT_LT(dt, 0.5);
    EXPECT_DOUBLE_EQ(timer.getTime(), dt);
}

}  // namespace
