/*
 * Plays a sound on a borrowed source, held from play() until stop(). Volume, looping and position
 * are kept in the instance as well, so they can be set without a source and are applied when
 * play() takes one.
 */
#include "sound_al/sound_inst_al.h"

#include "logger/logger.h"
#include "sound/sound_thread.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_system_al.h"

SoundInstAL::SoundInstAL(SoundThread* channel, SoundAL* sound) : SoundInst(channel, sound), sound_(sound) {}

SoundInstAL::~SoundInstAL()
{
    stop();
    unlink();
}

float SoundInstAL::masterVolume() const
{
    return getChannel() ? getChannel()->getMasterVolume() : 1.0f;
}

void SoundInstAL::setLooping(bool looping)
{
    looping_ = looping;
    if (source_)
        alSourcei(*source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

bool SoundInstAL::isPaused() const
{
    if (!source_)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(*source_, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED;
}

void SoundInstAL::play()
{
    // A paused instance still has its source, so it skips this setup and resumes where it was.
    if (!source_) {
        source_ = sound_->getSystem().takeSource();
        if (!source_)
            return;
        alSourcei(*source_, AL_BUFFER, ALint(sound_->getBuffer()));
        alSourcei(*source_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
        // The stored fraction becomes seconds: 0.25 of an 8 second sound starts at 2.
        alSourcef(*source_, AL_SEC_OFFSET, getPosition() * sound_->getLength());
        sound_->getSystem().addLive(*this);
    }
    alSourcef(*source_, AL_GAIN, masterVolume() * getVolume());
    alSourcePlay(*source_);
}

// Leaves the instance linked in the live list: the system's refresh calls this while iterating and
// erases the entry itself afterwards.
void SoundInstAL::stop()
{
    if (!source_)
        return;
    alSourceStop(*source_);
    sound_->getSystem().releaseSource(*source_);
    source_.reset();
    setPosition(0.0f);
}

void SoundInstAL::pause()
{
    if (source_)
        alSourcePause(*source_);
}

void SoundInstAL::rewind(float position)
{
    DEBUG_CHECK(position >= 0.f && position <= 1.f);
    if (source_)
        alSourcef(*source_, AL_SEC_OFFSET, position * sound_->getLength());
    setPosition(position);
}

// The refresh passes the unchanged volume through here every frame, which is how a new master
// volume reaches a playing source.
void SoundInstAL::setVolumeImpl(float volume)
{
    if (source_)
        alSourcef(*source_, AL_GAIN, masterVolume() * volume);
}
