#pragma once
// The clock and the interruptible sleep of a channel's worker.  A channel owns
// one; tests hand it a scripted one to control time and to see the sleeps.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class SoundThreadTiming {
public:
    virtual ~SoundThreadTiming() = default;
    // Microseconds on a clock that moves forward only.
    virtual int64_t nowMicroseconds() = 0;
    // Sleeps for up to the duration.  Returns true when the sleep was cut short
    // by interrupt(); an interruption made while nobody sleeps ends the next
    // sleep at once.
    virtual bool sleep(std::chrono::milliseconds duration) = 0;
    // Wakes the sleeper, or the next one.  Callable from any thread.
    virtual void interrupt() = 0;
};

// Steady clock and a condition-variable sleep.
class SteadySoundThreadTiming : public SoundThreadTiming {
public:
    int64_t nowMicroseconds() override;
    bool sleep(std::chrono::milliseconds duration) override;
    void interrupt() override;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool interrupted_ = false;
};
