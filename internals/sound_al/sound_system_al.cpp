#include "sound_al/sound_system_al.h"

#include <physfs.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "sound/sound_man.h"
#include "sound_al/default_sound.h"
#include "sound_al/ogg_memory_reader.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_device_opener.h"
#include "sound_al/sound_stream_al.h"

SoundSystemAL* SoundSystemAL::loaderSystem_ = nullptr;

SoundSystemAL* SoundSystemAL::instance()
{
    static SoundSystemAL system(std::make_unique<SystemSoundDeviceOpener>());
    return &system;
}

SoundSystemAL::SoundSystemAL(std::unique_ptr<SoundDeviceOpener> opener) : opener_(std::move(opener))
{
    SoundMan::initialize();
    if (SoundMan* manager = SoundMan::instance())
        manager->setDefaultResource(new DummySound("default"));

    device_ = opener_ ? opener_->openDevice("Generic Software") : nullptr;
    if (!device_) {
        LOG_MESSAGE(4, "SoundSystemAL: can't open software device. Trying hardware");
        device_ = opener_ ? opener_->openDevice(nullptr) : nullptr;
        if (!device_) {
            LOG_MESSAGE(3, "SoundSystemAL: can't open any device");
            silenceEverySound();
            return;
        }
    }
    const ALCchar* specifier = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    LOG_MESSAGE(6, "SoundSystemAL: device '%s' opened", specifier ? specifier : "");

    context_ = alcCreateContext(device_, opener_->contextAttributes());
    if (!context_) {
        LOG_MESSAGE(3, "SoundSystemAL: can't create context");
        alcCloseDevice(device_);
        device_ = nullptr;
        silenceEverySound();
        return;
    }
    alcMakeContextCurrent(context_);

    while (pool_.size() < kMaxSources) {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        pool_.push_back(source);
    }
    LOG_MESSAGE(6, "OpenAL: %d sources pooled", int(pool_.size()));

    loaderSystem_ = this;
    if (SoundMan* manager = SoundMan::instance())
        manager->registerLoader("ogg", &SoundSystemAL::loadOgg, nullptr);
    initialized_ = true;

    SoundAL* defaultSound = loadFromOgg("default", kDefaultSoundOgg, kDefaultSoundOggSize);
    DEBUG_CHECK(defaultSound);
    if (defaultSound) {
        if (SoundMan* manager = SoundMan::instance())
            manager->setDefaultResource(defaultSound);
        else
            delete defaultSound;
    }
}

SoundSystemAL::~SoundSystemAL()
{
    // The channels' streams give their sources back to the pool and delete
    // their buffers in the context: they go while both still stand.  So do
    // the sources of the instances still playing, which may outlive it.
    releaseThreads();
    while (!live_.empty()) {
        SoundInstAL& inst = live_.front();
        live_.pop_front();
        inst.stop();
    }
    if (context_) {
        if (alcGetCurrentContext() == context_)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
    SoundMan::shutdown();
    live_.clear();
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        pool_.clear();
    }
    if (loaderSystem_ == this)
        loaderSystem_ = nullptr;
}

void SoundSystemAL::silenceEverySound()
{
    // Without output no sound can load: the device's absence was logged
    // once, and a line for every sound the game asks for would add nothing.
    if (SoundMan* manager = SoundMan::instance())
        manager->answerWithDefaultOnly(true);
}

Sound* SoundSystemAL::loadOgg(const char* name, const uint8_t* data, uint32_t size)
{
    return loaderSystem_ ? loaderSystem_->loadFromOgg(name, data, size) : nullptr;
}

SoundStream* SoundSystemAL::createStream(const std::string& name, bool looped)
{
    if (!initialized_)
        return nullptr;
    std::string path = name + ".ogg";
    for (char& c : path)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    PHYSFS_File* file = PHYSFS_isInit() ? PhysFsExt::openRead(path.c_str()) : nullptr;
    if (!file)
        return nullptr;
    try {
        return new SoundStreamAL(*this, file, looped, kStreamBuffers, kStreamChunk);
    } catch (const SoundStreamAL::Exception&) {
        PHYSFS_close(file);
        return nullptr;
    }
}

SoundAL* SoundSystemAL::loadFromOgg(const char* name, const uint8_t* data, uint32_t size)
{
    if (!initialized_)
        return nullptr;
    SoundAL* sound = nullptr;
    try {
        sound = new SoundAL(*this, name ? name : "");
    } catch (const SoundAL::Exception&) {
        return nullptr;
    }

    OggMemoryReader reader(data, size);
    OggVorbis_File decoder;
    if (!data || ov_open_callbacks(&reader, &decoder, nullptr, 0, OggMemoryReader::callbacks()) < 0) {
        delete sound;
        return nullptr;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
    // A length the decoder cannot tell, or one beyond what a single OpenAL
    // buffer takes, fails the load rather than asking for a huge or wrapped
    // allocation.  The frame count comes straight from the last page's
    // granule position, so it is checked against the limit before it is
    // multiplied: any 64-bit value can stand there.
    const int channels = info ? info->channels : 0;
    if (channels <= 0 || frames < 0 || frames > INT_MAX / (int64_t(2) * channels)) {
        ov_clear(&decoder);
        delete sound;
        return nullptr;
    }
    const int64_t bytes = int64_t(2) * channels * frames;

    // The buffer grows with what the file really decodes to, never past the
    // length it announces: a damaged last page can claim far more samples
    // than the packets hold, and only the decoded ones are kept.
    constexpr int64_t kFirstReserve = int64_t(1) << 20;
    std::vector<char> pcm;
    pcm.reserve(size_t(std::min<int64_t>(bytes, kFirstReserve)));
    char chunk[4096];
    bool failed = false;
    int section = 0;
    for (;;) {
        const size_t left = size_t(bytes) - pcm.size();
        const long got = ov_read(&decoder, chunk, int(std::min<size_t>(sizeof chunk, left)), 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0 || size_t(got) > left) {
            failed = true;
            break;
        }
        pcm.insert(pcm.end(), chunk, chunk + got);
    }
    if (failed) {
        LOG_MESSAGE(2, "Error while decoding ogg file");
    } else {
        if (int64_t(pcm.size()) < bytes)
            LOG_MESSAGE(3, "Ogg file \"%s\" announces %lld bytes of samples and holds %lld", name ? name : "",
                        static_cast<long long>(bytes), static_cast<long long>(pcm.size()));
        const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(sound->getBuffer(), format, pcm.data(), ALsizei(pcm.size()), ALsizei(info->rate));
    }
    ov_clear(&decoder);
    return sound;
}

std::optional<ALuint> SoundSystemAL::takeSource()
{
    std::lock_guard<std::mutex> lock(poolMutex_);
    if (pool_.empty())
        return std::nullopt;
    const ALuint source = pool_.back();
    pool_.pop_back();
    return source;
}

void SoundSystemAL::releaseSource(ALuint source)
{
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, 1.0f);
    std::lock_guard<std::mutex> lock(poolMutex_);
    pool_.push_back(source);
}

size_t SoundSystemAL::freeSources() const
{
    std::lock_guard<std::mutex> lock(poolMutex_);
    return pool_.size();
}

void SoundSystemAL::addLive(SoundInstAL& inst)
{
    if (!inst.is_linked())
        live_.push_back(inst);
}

void SoundSystemAL::updateImpl()
{
    for (auto it = live_.begin(); it != live_.end();) {
        SoundInstAL& inst = *it;
        inst.setVolume(inst.getVolume());
        if (const std::optional<ALuint> source = inst.getSource()) {
            ALint state = AL_STOPPED;
            alGetSourcei(*source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || state == AL_PAUSED) {
                ALfloat offset = 0.0f;
                alGetSourcef(*source, AL_SEC_OFFSET, &offset);
                const float length = inst.getSound()->getLength();
                inst.setPosition(length > 0.0f ? offset / length : 0.0f);
            } else {
                inst.stop();
            }
        }
        if (!inst.hasSource())
            it = live_.erase(it);
        else
            ++it;
    }
}
