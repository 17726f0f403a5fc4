// Ogg Vorbis sounds on OpenAL Soft's loopback device: the input, its pages
// resealed, is decoded whole by the sound system's loader, then streamed from
// /fuzz/s.ogg in small chunks while the device renders, as a channel's worker
// streams music.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"
#include "ogg_pages.h"
#include "sound_al/loopback.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_stream_al.h"
#include "sound_al/sound_system_al.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(false);
    static SoundSystemAL* system = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        return new SoundSystemAL(std::make_unique<LoopbackOpener>());
    }();
    if (!system->isInitialized())
        return 0;
    const std::vector<uint8_t> input = resealOggPages(data, size);
    delete system->loadFromOgg("fuzz", input.data(), uint32_t(input.size()));

    support.write("fuzz/s.ogg", input.data(), input.size());
    PHYSFS_File* file = PHYSFS_openRead("fuzz/s.ogg");
    if (!file)
        return 0;
    std::unique_ptr<SoundStreamAL> stream;
    try {
        stream = std::make_unique<SoundStreamAL>(*system, file, false, 3, 4096);
    } catch (const SoundStreamAL::Exception&) {
        PHYSFS_close(file);
        return 0;
    }
    for (int i = 0; i < 8 && stream->update(1.0f); ++i)
        renderFrames(system->getDevice(), 1024);
    return 0;
}
