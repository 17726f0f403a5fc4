#pragma once
// A whole sound effect held in one OpenAL buffer, made and filled by
// SoundSystemAL::loadFromOgg.  Main thread only; it must go before the
// system that made it.

#include <AL/al.h>

#include "sound/sound.h"

class SoundSystemAL;

class SoundAL : public Sound {
public:
    // Thrown by the constructor after it has logged why.
    struct Exception {};

    // Takes a fresh OpenAL buffer; throws Exception when none can be had.
    SoundAL(SoundSystemAL& system, const std::string& name);
    // Deletes the buffer.
    ~SoundAL() override;

    // The buffer's length in seconds; 0 while it holds no data.
    float getLength() const override;
    // A new stopped SoundInstAL bound to the channel.
    SoundInst* createInst(SoundThread* channel) override;

    ALuint getBuffer() const { return buffer_; }
    SoundSystemAL& getSystem() const { return system_; }

private:
    SoundSystemAL& system_;
    ALuint buffer_ = 0;
};
