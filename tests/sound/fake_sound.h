#pragma once
// Test doubles for the sound channel: a stream that records what the worker
// does to it, a sound system that makes such streams, and a scripted clock
// whose sleeps the test records and ends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sound/sound_stream.h"
#include "sound/sound_system.h"
#include "sound/sound_thread_timing.h"

// What happened to one stream; outlives the stream.
struct StreamRecord {
    std::string name;
    bool looped = false;
    std::atomic<int> deletions{0};
    std::atomic<bool> ending{false};  // the next update reports the end
    std::atomic<int> endAfter{-1};     // updates before the end, when not negative

    void addGain(float gain)
    {
        std::lock_guard<std::mutex> lock(mutex);
        gains.push_back(gain);
        times.push_back(std::chrono::steady_clock::now());
    }
    // When each gain was set, on the steady clock.
    std::vector<std::chrono::steady_clock::time_point> timesSeen() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times;
    }
    std::vector<float> gainsSeen() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return gains;
    }
    size_t updates() const { return gainsSeen().size(); }
    float lastGain() const
    {
        auto g = gainsSeen();
        return g.empty() ? -1.0f : g.back();
    }

    mutable std::mutex mutex;
    std::vector<float> gains;
    std::vector<std::chrono::steady_clock::time_point> times;
};

class FakeStream : public SoundStream {
public:
    explicit FakeStream(std::shared_ptr<StreamRecord> record) : record_(std::move(record)) {}
    ~FakeStream() override { ++record_->deletions; }

    bool update(float master) override
    {
        const int endAfter = record_->endAfter.load();
        if (record_->ending.load() ||
            (endAfter >= 0 && record_->updates() >= static_cast<size_t>(endAfter)))
            return false;
        record_->addGain(volume_.load() * master);
        return true;
    }
    void setVolume(float volume) override { volume_.store(volume); }
    float getVolume() const override { return volume_.load(); }
    void pause() override { ++pauses_; }
    void unpause() override
    {
        if (pauses_.load() > 0)
            --pauses_;
    }
    bool isPaused() const override { return pauses_.load() > 0; }

    const std::shared_ptr<StreamRecord>& record() const { return record_; }

private:
    std::shared_ptr<StreamRecord> record_;
    std::atomic<float> volume_{1.0f};
    std::atomic<int> pauses_{0};
};

// Makes a FakeStream for every name but "missing"; keeps every record.
class FakeSoundSystem : public SoundSystem {
public:
    SoundStream* createStream(const std::string& name, bool looped) override
    {
        if (name == "missing")
            return nullptr;
        auto record = std::make_shared<StreamRecord>();
        record->name = name;
        record->looped = looped;
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(record);
        return new FakeStream(record);
    }
    void updateImpl() override { ++updates_; }

    std::shared_ptr<StreamRecord> recordOf(SoundStream* stream) const
    {
        return static_cast<FakeStream*>(stream)->record();
    }
    int updateImplCalls() const { return updates_.load(); }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<StreamRecord>> records_;
    std::atomic<int> updates_{0};
};

// Time stands still until the test moves it; every sleep is recorded and
// lasts until the test ends it with step() or the channel interrupts it.
class ScriptedTiming : public SoundThreadTiming {
public:
    int64_t nowMicroseconds() override { return now_.load(); }

    bool sleep(std::chrono::milliseconds duration) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        sleeps_.push_back(duration.count());
        changed_.notify_all();
        changed_.wait(lock, [this] { return grants_ > 0 || interrupted_; });
        if (interrupted_) {
            interrupted_ = false;
            return true;
        }
        --grants_;
        return false;
    }

    void interrupt() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++interrupts_;
        interrupted_ = true;
        changed_.notify_all();
    }

    // Moves time on by ms and ends the current (or next) sleep.
    void step(int64_t ms)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ += ms * 1000;
        ++grants_;
        changed_.notify_all();
    }

    // Moves time on by ms while the worker goes on sleeping.
    void advance(int64_t ms) { now_ += ms * 1000; }

    // Waits until the worker has entered its count-th sleep.
    bool waitSleeps(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return sleeps_.size() >= count; });
    }
    // Runs an action that wakes the worker; true once the pass it caused has
    // ended in the next sleep.
    template <class Action>
    bool afterWake(Action action)
    {
        const size_t before = sleepCount();
        action();
        return waitSleeps(before + 1);
    }
    // Lets the worker make one more pass ms later; true once it has.
    bool pass(int64_t ms)
    {
        const size_t before = sleepCount();
        step(ms);
        return waitSleeps(before + 1);
    }
    size_t sleepCount()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sleeps_.size();
    }
    int64_t lastSleep()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sleeps_.empty() ? -1 : sleeps_.back();
    }
    int interrupts()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return interrupts_;
    }

private:
    std::atomic<int64_t> now_{1000000};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int64_t> sleeps_;
    int grants_ = 0;
    int interrupts_ = 0;
    bool interrupted_ = false;
};
