/*
 * Hands on only the name in assign, while setVolume clamps and stores the value before passing it
 * to the derived setVolumeImpl; DummySound makes silent instances.
 */
#include "sound/sound.h"

Sound::Sound(const std::string& name) : name_(name) {}

Sound& Sound::assign(const Sound& other)
{
    name_ = other.name_;
    return *this;
}

SoundInst::SoundInst(SoundThread* channel, Sound* sound) : channel_(channel), sound_(sound) {}

void SoundInst::setVolume(float volume)
{
    // Written so that NaN comes out as 0.
    volume_ = volume > 1.0f ? 1.0f : (volume > 0.0f ? volume : 0.0f);
    setVolumeImpl(volume_);
}

SoundInst* DummySound::createInst(SoundThread* channel)
{
    return new DummySoundInst(channel, this);
}
