/*
 * Keeps the process-wide pointer to the sound system and a list of channels that is linked through
 * the channels themselves and owns none; update walks the list, while releaseThreads empties it.
 */
#include "sound/sound_system.h"

#include "logger/logger.h"

SoundSystem* SoundSystem::soundSystem_ = nullptr;

SoundSystem* SoundSystem::instance()
{
    DEBUG_CHECK(soundSystem_);
    return soundSystem_;
}

SoundSystem::SoundSystem()
{
    soundSystem_ = this;
}

SoundSystem::~SoundSystem()
{
    if (soundSystem_ == this)
        soundSystem_ = nullptr;
    threads_.clear();
}

void SoundSystem::releaseThreads()
{
    while (!threads_.empty()) {
        SoundThread& thread = threads_.front();
        threads_.pop_front();
        static_cast<SoundThreadFriendSoundSystem&>(thread).onSystemGone();
    }
}

void SoundSystem::update()
{
    for (SoundThread& thread : threads_)
        static_cast<SoundThreadFriendSoundSystem&>(thread).onSystemUpdate();
    updateImpl();
}

void SoundSystem::registerThread(SoundThread* thread)
{
    DEBUG_CHECK(thread);
    // A channel's hook fits into one list at a time, so a second registration is skipped.
    if (thread && !thread->is_linked())
        threads_.push_back(*thread);
}
