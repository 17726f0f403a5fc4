// Frame lists through the texture manager: the input is the list
// /fuzz/walk.ifl; the folder also holds a few frames, one with a dot in its
// name, and a second list.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(true);
    static bool seeded = false;
    if (!seeded) {
        const char* frames[] = {"fuzz/a.png", "fuzz/walk.0.png", "fuzz/sub/b.png"};
        for (const char* frame : frames) {
            support.write(frame, "");
            const uint32_t colour = 0xFF336699u;
            writeImageFile(support.real(frame), IL_PNG, 2, 2, [&](uint32_t, uint32_t) { return colour; });
        }
        support.write("fuzz/other.ifl", "walk.ifl\nsub/b.png 2\n");
        seeded = true;
    }
    support.write("fuzz/walk.ifl", data, size);
    TextureMan* man = TextureMan::instance();
    IntrusivePtr<Texture> texture(man->loadResourceUncoditional("/fuzz/walk", false));
    texture.reset();
    man->unloadUnused();
    return 0;
}
