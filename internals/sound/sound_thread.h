#pragma once
// A sound channel: streamed sounds (music, ambience, voice) played, faded in
// and out and scaled by the channel's master volume on a worker thread of the
// channel's own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/intrusive/list_hook.hpp>

#include "sound/sound_thread_timing.h"

class SoundStream;

// The face of a channel that the sound system sees.
class SoundThreadFriendSoundSystem {
public:
    // Called for every channel by SoundSystem::update on the main thread.
    virtual void onSystemUpdate() = 0;
    // Called by SoundSystem::releaseThreads on the main thread as the system
    // goes: the channel stops its worker and deletes its streams while the
    // system that made them still stands, and plays nothing afterwards.
    virtual void onSystemGone() = 0;

protected:
    ~SoundThreadFriendSoundSystem() = default;
};

using SoundThreadHook =
    boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

class SoundThread : public SoundThreadHook, public SoundThreadFriendSoundSystem {
public:
    // Registers with SoundSystem::instance (which must exist) and starts the
    // worker on a steady clock.
    SoundThread();
    // As above with the worker's clock and sleep given.
    explicit SoundThread(std::unique_ptr<SoundThreadTiming> timing);
    // Stops and joins the worker, then deletes every stream still held.
    ~SoundThread();

    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    // Creates a stream through the sound system and hands it to the worker,
    // fading in over fadeIn seconds when that is above 0.  The channel owns the
    // stream; the pointer stays a handle for the calls below while
    // isStreamPlaying reports it.  Null when the stream cannot be made.
    SoundStream* play(const std::string& name, bool looped, double fadeIn);
    // Ends the stream, fading out over fadeOut seconds when that is above 0.
    // A handle that no list holds is ignored.
    void stop(SoundStream* stream, double fadeOut);
    bool isStreamPlaying(SoundStream* stream);

    // Runs op on the stream under the channel's lock when the channel still
    // holds it, so the worker cannot delete it meanwhile; returns whether op
    // ran.  op must not call back into this channel.
    bool withStream(SoundStream* stream, const std::function<void(SoundStream&)>& op);

    // The stream's own volume, limited to 0..1.  A stream the channel no longer
    // holds fails a debug check and is left alone (get answers 0).
    void setStreamVolume(SoundStream* stream, float volume);
    float getStreamVolume(SoundStream* stream);

    // Limited to 0..1.
    void setMasterVolume(float volume);
    // 0 while muted, else the master volume.
    float getMasterVolume() const;
    void setMute(bool mute);
    bool isMuted() const { return mute_.load(); }

    void onSystemUpdate() override {}
    void onSystemGone() override;

private:
    // elapsed counts the clock's time from the moment the fade began (or
    // resumed from a pause) up to `counted`, so a fade added while the worker
    // sleeps starts from its own beginning, not from the worker's last pass.
    // A fade-in begins once its stream sounds: its first update decodes
    // before the output starts, and that time is not heard.
    struct Fade {
        SoundStream* stream;
        double duration;
        double elapsed;
        int64_t counted;  // clock reading, microseconds
        bool sounding;    // the stream has had its first update
        // elapsed / duration, at most 1.
        float fraction() const;
        // Adds the time from `counted` to now.
        void advance(int64_t now);
    };

    void run();
    // Stops and joins the worker and deletes every stream; once is enough.
    void stopAndRelease();
    bool holdsLocked(SoundStream* stream) const;

    std::mutex mutex_;
    std::vector<SoundStream*> playing_;
    std::vector<Fade> fadingIn_;
    std::vector<Fade> fadingOut_;
    std::atomic<float> masterVolume_{1.0f};
    std::atomic<bool> mute_{false};
    std::atomic<bool> stop_{false};
    std::unique_ptr<SoundThreadTiming> timing_;
    std::thread worker_;
};
