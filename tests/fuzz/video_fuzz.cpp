// Videos through the player: the input, its Ogg pages resealed so that
// mutations reach the decoders, is the file /fuzz/v.ogv, opened and stepped
// frame by frame until it ends (at most 64 frames).
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz_support.h"
#include "ogg_pages.h"
#include "video/video_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(false);
    const std::vector<uint8_t> input = resealOggPages(data, size);
    support.write("fuzz/v.ogv", input.data(), input.size());
    VideoPlayer player;
    try {
        player.open("fuzz/v.ogv");
        // Pictures above a million pixels only cost time (a second each
        // under the sanitizers) without reaching new code: opened, not played.
        const VideoSize picture = player.getSize();
        const bool play = uint64_t(picture.width) * picture.height <= (1u << 20);
        for (int i = 0; play && i < 64 && player.isPlaying(); ++i) {
            int32_t bytes = 0;
            player.nextFrame(bytes, 1.0);
        }
    } catch (const std::runtime_error&) {
        // Refused files end here, as they end in the video manager's loader.
    }
    return 0;
}
