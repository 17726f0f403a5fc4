/*
 * A flag under a mutex carries each interruption to the sleeper, so it survives until a sleep
 * consumes it.
 */
#include "sound/sound_thread_timing.h"

int64_t SteadySoundThreadTiming::nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SteadySoundThreadTiming::sleep(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const bool interrupted = wake_.wait_for(lock, duration, [this] { return interrupted_; });
    // Cleared under the same lock, so several interrupts made before this point end one sleep
    // only.
    interrupted_ = false;
    return interrupted;
}

void SteadySoundThreadTiming::interrupt()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}
