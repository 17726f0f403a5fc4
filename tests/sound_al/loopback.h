#pragma once
// Sound tests render through OpenAL Soft's loopback device: nothing plays in
// real time, the test asks for samples and time moves by what it rendered.
// Also: small Ogg files bent in the ways real files go wrong.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound_al/sound_device_opener.h"

// Rate of the loopback output and of the test sounds: nothing is resampled.
constexpr ALCint kLoopbackRate = 22050;

// Opens the loopback device for the default name only, so the software
// device's name fails first as it does on a real machine.
class LoopbackOpener : public SoundDeviceOpener {
public:
    ALCdevice* openDevice(const char* name) override
    {
        if (name)
            return nullptr;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        return open ? open(nullptr) : nullptr;
    }
    const ALCint* contextAttributes() const override { return attributes_; }

private:
    const ALCint attributes_[7] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                   ALC_SHORT_SOFT, ALC_FREQUENCY, kLoopbackRate, 0};
};

// Opens nothing: a machine without sound.
class NoDeviceOpener : public SoundDeviceOpener {
public:
    ALCdevice* openDevice(const char*) override { return nullptr; }
};

// Renders `frames` stereo frames of the loopback device.
inline std::vector<int16_t> renderFrames(ALCdevice* device, long frames)
{
    std::vector<int16_t> samples(size_t(frames) * 2);
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (render && device && frames > 0)
        render(device, samples.data(), ALCsizei(frames));
    return samples;
}

inline int peakOf(const std::vector<int16_t>& samples, size_t first = 0, size_t last = size_t(-1))
{
    int peak = 0;
    for (size_t i = first; i < samples.size() && i < last; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

// The longest run of samples that are all 0.
inline size_t longestSilence(const std::vector<int16_t>& samples)
{
    size_t longest = 0, run = 0;
    for (int16_t s : samples) {
        run = s == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

inline ALint sourceInt(ALuint source, ALenum what)
{
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

inline float sourceFloat(ALuint source, ALenum what)
{
    ALfloat value = 0;
    alGetSourcef(source, what, &value);
    return value;
}

inline ALint bufferInt(ALuint buffer, ALenum what)
{
    ALint value = 0;
    alGetBufferi(buffer, what, &value);
    return value;
}

// How many buffer names among the first few the library hands out are live.
inline int liveBuffers()
{
    int live = 0;
    for (ALuint id = 1; id <= 256; ++id)
        live += alIsBuffer(id) ? 1 : 0;
    return live;
}

// The pages of an Ogg file, each changed by `change` (which may also break
// the checksum on purpose), joined again.
template <class Change>
std::string rewritePages(const std::string& file, Change change)
{
    std::string out;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, long(file.size()));
    std::vector<std::string> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
        pages.push_back(std::string(reinterpret_cast<char*>(page.header), size_t(page.header_len)) +
                        std::string(reinterpret_cast<char*>(page.body), size_t(page.body_len)));
    ogg_sync_clear(&sync);
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string& p = pages[i];
        change(i, pages.size(), p);
        out += p;
    }
    return out;
}

// Sets a page's granule position and seals it with a fresh checksum.
inline void setGranule(std::string& page, int64_t granule)
{
    for (int b = 0; b < 8; ++b)
        page[size_t(6 + b)] = char((uint64_t(granule) >> (8 * b)) & 0xFF);
    ogg_page p;
    const unsigned headerLength = 27u + unsigned(uint8_t(page[26]));
    p.header = reinterpret_cast<unsigned char*>(&page[0]);
    p.header_len = long(headerLength);
    p.body = reinterpret_cast<unsigned char*>(&page[headerLength]);
    p.body_len = long(page.size() - headerLength);
    ogg_page_checksum_set(&p);
}
