#pragma once
// A streamed Ogg Vorbis file on OpenAL: the file is read through PhysicsFS and
// decoded piece by piece into a small ring of buffers queued on one source
// borrowed from the sound system's pool.  SoundSystemAL::createStream makes it;
// from then on it belongs to a channel whose worker calls update() under the
// channel's lock.  Volume and pause count are single atomic values, since the
// sound player changes them from the main thread without that lock.

#include <AL/al.h>
#include <physfs.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <optional>
#include <vector>

#include "sound/sound_stream.h"

class SoundSystemAL;

class SoundStreamAL : public SoundStream {
public:
    // Thrown by the constructor after it has logged why and given back what
    // it took; the caller still owns the file then.
    struct Exception {};

    // Takes `buffers` OpenAL buffers (at least 2), a source from the system's
    // pool and opens the decoder over the file; fills nothing yet.  The
    // stream owns the file once constructed.
    SoundStreamAL(SoundSystemAL& system, PHYSFS_File* file, bool looped, unsigned buffers,
                  unsigned chunkSize);
    // Stops and returns the source, deletes the buffers, clears the decoder
    // and closes the file.
    ~SoundStreamAL() override;

    // Refills at most one free buffer, keeps the source playing at gain
    // volume x master; false once the data has ended and the source stopped.
    bool update(float master) override;
    void setVolume(float volume) override { volume_.store(volume); }
    float getVolume() const override { return volume_.load(); }
    void pause() override;
    void unpause() override;
    bool isPaused() const override { return pauseCount_.load() > 0; }

    // Restarts decoding at the start of the file; false when it does not open
    // again.
    bool reinit();

    std::optional<ALuint> getSource() const { return source_; }
    const std::vector<ALuint>& getBuffers() const { return buffers_; }

private:
    // Decodes into the chunk until it is full or the data ends (a looped
    // stream starts again); the bytes filled.  Sets `ended` when the data
    // ended for good.
    size_t fillChunk(bool& ended);
    // Gives back the buffers and the source; the destructor and a failed
    // construction end here.
    void releaseResources();

    SoundSystemAL& system_;
    PHYSFS_File* file_;
    bool looped_;
    std::vector<ALuint> buffers_;
    std::vector<char> chunk_;
    std::optional<unsigned> nextBuffer_{0};
    std::optional<ALuint> source_;
    OggVorbis_File decoder_;
    bool decoderOpen_ = false;
    vorbis_info* info_ = nullptr;
    int section_ = 0;
    std::atomic<float> volume_{1.0f};
    std::atomic<int> pauseCount_{0};
};
