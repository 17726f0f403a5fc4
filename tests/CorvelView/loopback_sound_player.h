#pragma once
// The game's sound player over OpenAL Soft's loopback device, driven frame by
// frame: every frame the device renders the frame's samples, every channel's
// worker makes one pass on a clock moved by the same time, then the player
// updates.  Used by the sound player's tests and by the tests of what plays
// through it (the reactive texts' voices).  Main thread of the test only.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/game_globals.h"
#include "sound/sound_thread_timing.h"
#include "sound_al/loopback.h"
#include "sound_al/ogg_writer.h"
#include "sound_al/sound_system_al.h"

// A worker clock that the test moves: each advance() lets the worker make
// one pass; an interruption makes one more at the same time.
class FrameTiming : public SoundThreadTiming {
public:
    int64_t nowMicroseconds() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return now_;
    }
    bool sleep(std::chrono::milliseconds) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        sleeping_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return wake_; });
        wake_ = false;
        sleeping_ = false;
        return true;
    }
    void interrupt() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_ = true;
        changed_.notify_all();
    }
    void advance(int64_t microseconds)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ += microseconds;
        wake_ = true;
        changed_.notify_all();
    }
    // Waits until the worker sleeps with nothing left to wake it.
    bool waitIdle()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return sleeping_ && !wake_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t now_ = 0;
    bool sleeping_ = false;
    bool wake_ = false;
};

// A stereo sine tone of that length as an Ogg file at the loopback rate.
inline std::string toneOgg(double seconds, double hertz)
{
    const long frames = long(seconds * kLoopbackRate);
    return OggWriter::encode(OggWriter::tone(frames, 2, kLoopbackRate, hertz, 0.5f), 2, kLoopbackRate);
}

class LoopbackSoundPlayer {
public:
    // Opens the sound system through the opener (gIsSoundEnabled says whether
    // it started) and creates the player's six channels on frame clocks.
    void start(std::unique_ptr<SoundDeviceOpener> opener)
    {
        system = std::make_unique<SoundSystemAL>(std::move(opener));
        gIsSoundEnabled = system->isInitialized();
        TSoundPlayer::Initialize([this] {
            auto timing = std::make_unique<FrameTiming>();
            timings.push_back(timing.get());
            return timing;
        });
        ASSERT_EQ(timings.size(), 6u);
        settle();
    }
    // Destroys the channels, then the sound system.
    void stop()
    {
        TSoundPlayer::Shutdown();
        timings.clear();
        system.reset();
        gIsSoundEnabled = false;
    }

    // Every worker asleep with nothing more to do.
    void settle()
    {
        for (FrameTiming* timing : timings)
            ASSERT_TRUE(timing->waitIdle());
    }

    // One frame of dt seconds: the device renders it, every worker makes a
    // pass dt later, then (unless told not to) the player updates.  The
    // rendered samples.
    std::vector<int16_t> frame(double dt = 0.05, bool update = true)
    {
        std::vector<int16_t> samples = renderFrames(system->getDevice(), long(dt * kLoopbackRate));
        for (FrameTiming* timing : timings)
            timing->advance(int64_t(dt * 1e6));
        settle();
        if (update) {
            TSoundPlayer::Update(dt);
            settle();
        }
        return samples;
    }

    std::unique_ptr<SoundSystemAL> system;
    std::vector<FrameTiming*> timings;
};
