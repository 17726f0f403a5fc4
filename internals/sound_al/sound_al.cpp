/*
 * Wraps one OpenAL buffer: the constructor generates it empty, the system's loader fills it, and
 * instances attach it to their sources to play.
 */
#include "sound_al/sound_al.h"

#include "logger/logger.h"
#include "sound_al/sound_inst_al.h"

SoundAL::SoundAL(SoundSystemAL& system, const std::string& name) : Sound(name), system_(system)
{
    // Drops any older error, so the switch judges alGenBuffers alone.
    alGetError();
    alGenBuffers(1, &buffer_);
    switch (alGetError()) {
    case AL_INVALID_VALUE:
        LOG_MESSAGE(3, "SoundAL: The buffer array isn't large enough to hold the number of buffers requested.");
        throw Exception();
    case AL_OUT_OF_MEMORY:
        LOG_MESSAGE(3, "SoundAL: There is not enough memory available");
        throw Exception();
    default:
        break;
    }
}

SoundAL::~SoundAL()
{
    alDeleteBuffers(1, &buffer_);
}

float SoundAL::getLength() const
{
    ALint size = 0, bits = 0, channels = 0, frequency = 0;
    alGetBufferi(buffer_, AL_SIZE, &size);
    alGetBufferi(buffer_, AL_BITS, &bits);
    alGetBufferi(buffer_, AL_CHANNELS, &channels);
    alGetBufferi(buffer_, AL_FREQUENCY, &frequency);
    // Bytes per second: 16-bit stereo at 44100 Hz gives 2 * 2 * 44100 = 176400, so 352800 bytes
    // last 2 seconds.
    const ALint divisor = bits / 8 * channels * frequency;
    if (size <= 0 || divisor <= 0)
        return 0.0f;
    return float(size) / float(divisor);
}

SoundInst* SoundAL::createInst(SoundThread* channel)
{
    return new SoundInstAL(channel, this);
}
