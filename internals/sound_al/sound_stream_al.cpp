#include "sound_al/sound_stream_al.h"

#include <cstdio>

#include "logger/logger.h"
#include "sound_al/sound_system_al.h"

namespace {

// vorbisfile reads the stream's file through PhysicsFS.
size_t physfsRead(void* destination, size_t size, size_t count, void* source)
{
    const PHYSFS_sint64 got =
        PHYSFS_readBytes(static_cast<PHYSFS_File*>(source), destination, PHYSFS_uint64(size) * count);
    return got <= 0 ? 0 : size_t(got);
}

int physfsSeek(void* source, ogg_int64_t offset, int whence)
{
    PHYSFS_File* file = static_cast<PHYSFS_File*>(source);
    ogg_int64_t target = 0;
    switch (whence) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR: {
        const PHYSFS_sint64 position = PHYSFS_tell(file);
        if (position < 0)
            return -1;
        target = position + offset;
        break;
    }
    case SEEK_END:
        target = PHYSFS_fileLength(file) + offset;
        break;
    default:
        return -1;
    }
    if (target < 0)
        return -1;
    return PHYSFS_seek(file, PHYSFS_uint64(target)) ? 0 : -1;
}

// The stream closes the file itself.
int physfsClose(void*)
{
    return 0;
}

long physfsTell(void* source)
{
    return long(PHYSFS_tell(static_cast<PHYSFS_File*>(source)));
}

const ov_callbacks kPhysfsCallbacks{&physfsRead, &physfsSeek, &physfsClose, &physfsTell};

}  // namespace

SoundStreamAL::SoundStreamAL(SoundSystemAL& system, PHYSFS_File* file, bool looped, unsigned buffers,
                             unsigned chunkSize)
    : system_(system), file_(file), looped_(looped), chunk_(chunkSize, 0)
{
    for (unsigned i = 0; i < buffers; ++i) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        switch (alGetError()) {
        case AL_INVALID_VALUE:
            LOG_MESSAGE(3, "SoundStreamAL: The buffer array isn't large enough to hold the number of buffers "
                           "requested.");
            releaseResources();
            throw Exception();
        case AL_OUT_OF_MEMORY:
            LOG_MESSAGE(3, "SoundStreamAL: There is not enough memory available");
            releaseResources();
            throw Exception();
        default:
            buffers_.push_back(buffer);
        }
    }
    if (buffers_.size() < 2) {
        LOG_MESSAGE(3, "SoundStreamAL: only one buffer can be created. Streaming impossible.");
        releaseResources();
        throw Exception();
    }
    source_ = system_.takeSource();
    if (!source_) {
        LOG_MESSAGE(3, "SoundStreamAL: there are no available sources");
        releaseResources();
        throw Exception();
    }
    if (ov_open_callbacks(file_, &decoder_, nullptr, 0, kPhysfsCallbacks) < 0) {
        LOG_MESSAGE(2, "SoundStreamAL: error while opening ogg file");
        releaseResources();
        throw Exception();
    }
    decoderOpen_ = true;
    info_ = ov_info(&decoder_, -1);
    LOG_MESSAGE(7, "Stream: start playing");
}

SoundStreamAL::~SoundStreamAL()
{
    releaseResources();
    if (decoderOpen_)
        ov_clear(&decoder_);
    if (file_)
        PHYSFS_close(file_);
}

void SoundStreamAL::releaseResources()
{
    // The source first: giving it back detaches the queued buffers, which
    // can only be deleted once nothing holds them.
    if (source_) {
        system_.releaseSource(*source_);
        source_.reset();
    }
    if (!buffers_.empty())
        alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
    buffers_.clear();
}

bool SoundStreamAL::reinit()
{
    PHYSFS_seek(file_, 0);
    if (decoderOpen_) {
        ov_clear(&decoder_);
        decoderOpen_ = false;
    }
    info_ = nullptr;
    section_ = 0;
    if (ov_open_callbacks(file_, &decoder_, nullptr, 0, kPhysfsCallbacks) < 0) {
        LOG_MESSAGE(2, "SoundStreamAL: error while opening ogg file");
        return false;
    }
    decoderOpen_ = true;
    info_ = ov_info(&decoder_, -1);
    LOG_MESSAGE(7, "Stream: looped");
    return true;
}

size_t SoundStreamAL::fillChunk(bool& ended)
{
    ended = false;
    size_t filled = 0;
    // A restart that yields nothing (an empty file, a first packet that does
    // not decode) ends the stream instead of restarting for ever.
    bool justRestarted = false;
    while (filled < chunk_.size()) {
        const long got = decoderOpen_ ? ov_read(&decoder_, chunk_.data() + filled, int(chunk_.size() - filled), 0,
                                                2, 1, &section_)
                                      : 0;
        if (got > 0) {
            filled += size_t(got);
            justRestarted = false;
            continue;
        }
        if (looped_ && !justRestarted && reinit()) {
            justRestarted = true;
            continue;
        }
        ended = true;
        break;
    }
    return filled;
}

bool SoundStreamAL::update(float master)
{
    if (!source_)
        return false;
    const ALuint source = *source_;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    const bool running = state == AL_PLAYING || state == AL_PAUSED;
    // A stream paused before its source ever started holds its queued data
    // until it is unpaused and played: it has not finished.
    const bool heldBeforeStart = state == AL_INITIAL && isPaused();
    if (!nextBuffer_ && !running && !heldBeforeStart)
        return false;

    // The next ring buffer is free while the ring has not been queued whole,
    // or once the source has played past it (the oldest queued buffer is
    // always the next one by ring order).
    ALint queued = 0, processed = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (nextBuffer_ && (queued < ALint(buffers_.size()) || processed > 0)) {
        const unsigned index = *nextBuffer_;
        // The format of the data about to be decoded: a failed restart clears
        // the decoder it belongs to.
        const int channels = info_ ? info_->channels : 2;
        const long rate = info_ ? info_->rate : 44100;
        bool ended = false;
        const size_t filled = fillChunk(ended);
        if (ended)
            nextBuffer_.reset();
        else
            nextBuffer_ = (index + 1) % unsigned(buffers_.size());
        if (filled == 0)
            return true;
        if (processed > 0) {
            alGetError();
            // A source that ran dry has stopped: what it played goes, so a
            // restart does not repeat stale data before the new buffer.
            ALint unqueue = running ? 1 : processed;
            for (ALint i = 0; i < unqueue; ++i) {
                ALuint done = 0;
                alSourceUnqueueBuffers(source, 1, &done);
            }
        }
        const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(buffers_[index], format, chunk_.data(), ALsizei(filled), ALsizei(rate));
        alSourceQueueBuffers(source, 1, &buffers_[index]);
        alSourcef(source, AL_GAIN, volume_.load() * master);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED && !isPaused())
            alSourcePlay(source);
        return true;
    }
    alSourcef(source, AL_GAIN, volume_.load() * master);
    return true;
}

void SoundStreamAL::pause()
{
    if (pauseCount_.fetch_add(1) == 0 && source_)
        alSourcePause(*source_);
}

void SoundStreamAL::unpause()
{
    DEBUG_CHECK(pauseCount_ > 0);
    if (pauseCount_.fetch_sub(1) - 1 < 1 && source_)
        alSourcePlay(*source_);
}
