#pragma once
// The OpenAL sound system: opens the output device and context, keeps the pool
// of sources that sound instances and streams borrow, brings up the sound
// manager with its Ogg Vorbis loader and default sound, makes streams for the
// channels and refreshes the playing instances every frame.  Without a device
// it stays usable but silent: no streams, no loader, every sound the silent
// default, handed out without a message of its own (the missing device is
// logged once).
//
// Threads: everything runs on the main thread except takeSource() and
// releaseSource(), which channel workers reach when their streams end; the
// pool has a lock of its own.  Instances must go before the system that
// served them; a channel that outlives it loses its streams as it goes.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sound/sound_system.h"
#include "sound_al/sound_inst_al.h"

class SoundAL;
class SoundDeviceOpener;

class SoundSystemAL : public SoundSystem {
public:
    // The game's sound system, built on the first call over the machine's
    // devices and kept to the end of the process.
    static SoundSystemAL* instance();

    // Opens a device through the opener (the software device by name, then
    // the default one) and sets everything up; see isInitialized().
    explicit SoundSystemAL(std::unique_ptr<SoundDeviceOpener> opener);
    // Has the channels delete their streams, closes context and device,
    // shuts the sound manager down and unlinks the instances still live.
    ~SoundSystemAL() override;

    // Device, context, sources and loader are set up; never changes.
    bool isInitialized() const { return initialized_; }
    ALCdevice* getDevice() const { return device_; }

    // A stream over the file name + ".ogg" in lower case, not started yet;
    // null without a device, for a file that does not open, and when the
    // stream cannot be made (it has logged why).
    SoundStream* createStream(const std::string& name, bool looped) override;
    // Re-applies each live instance's volume, refreshes its position and stops
    // those whose source stopped by itself; instances without a source leave
    // the live list.
    void updateImpl() override;

    // The whole Ogg Vorbis file in memory decoded into one new sound named
    // `name`; null without a device, when no buffer can be had, and for data
    // that is not Ogg Vorbis.  A decoding error leaves the sound silent.
    SoundAL* loadFromOgg(const char* name, const uint8_t* data, uint32_t size);

    // A free source, or nothing when the pool is empty.  Any thread.
    std::optional<ALuint> takeSource();
    // Stops the source, resets it and puts it back.  Any thread.
    void releaseSource(ALuint source);
    size_t freeSources() const;

    // Called by an instance that took a source: it joins the live list.
    void addLive(SoundInstAL& inst);
    bool isLive(const SoundInstAL& inst) const { return inst.is_linked(); }

    // The size and the decode area of the streams createStream makes.
    static constexpr unsigned kStreamBuffers = 3;
    static constexpr unsigned kStreamChunk = 0x80000;
    // The most sources the pool ever makes.
    static constexpr unsigned kMaxSources = 32;

private:
    // Without a device: the sound manager answers every name with its silent
    // default at once.
    static void silenceEverySound();
    static Sound* loadOgg(const char* name, const uint8_t* data, uint32_t size);

    std::unique_ptr<SoundDeviceOpener> opener_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    mutable std::mutex poolMutex_;
    std::vector<ALuint> pool_;
    bool initialized_ = false;
    SoundInstAL::LiveList live_;

    // The system whose loader the sound manager calls.
    static SoundSystemAL* loaderSystem_;
};
