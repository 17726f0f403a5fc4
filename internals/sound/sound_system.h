#pragma once
// The process-wide sound system: knows every channel, makes streams for them
// and is updated once per frame on the main thread.  Back ends derive from it.

#include <string>

#include <boost/intrusive/list.hpp>
#include <boost/noncopyable.hpp>

#include "sound/sound_thread.h"

class SoundStream;

// The face of the sound system that a channel sees.
class SoundSystemFriendThread {
public:
    virtual void registerThread(SoundThread* thread) = 0;
    // A new stream that has not started yet, or null (the back end logs why).
    virtual SoundStream* createStream(const std::string& name, bool looped) = 0;

protected:
    ~SoundSystemFriendThread() = default;
};

class SoundSystem : private boost::noncopyable, public SoundSystemFriendThread {
public:
    // The one sound system; null (after a failed debug check) when none exists.
    static SoundSystem* instance();

    // Every channel's onSystemUpdate in registration order, then updateImpl.
    void update();

    // Appends the channel; it leaves the list by itself when destroyed.
    void registerThread(SoundThread* thread) override;
    SoundStream* createStream(const std::string& name, bool looped) override = 0;
    virtual void updateImpl() {}

    // Clears the singleton and unlinks the channels still registered (they
    // live on, unregistered).
    virtual ~SoundSystem();

protected:
    // Becomes the one sound system.
    SoundSystem();

    // Has every registered channel stop and delete its streams, and unlinks
    // it.  A back end whose streams reach back into it calls this first in
    // its destructor, while they still can: a channel may outlive the system
    // (a static one, when the process exits without shutting sound down).
    // Main thread only.
    void releaseThreads();

private:
    using ThreadList = boost::intrusive::list<SoundThread, boost::intrusive::constant_time_size<false>>;

    ThreadList threads_;
    static SoundSystem* soundSystem_;
};
