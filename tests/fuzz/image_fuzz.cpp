// Pictures through the texture manager and the hit-mask manager: the input
// is loaded as a ".png" (so anything that is no PNG goes on to the memory
// fallback's sniffing) and, when its bytes announce another format, once
// more under that format's extension.
#include <cstddef>
#include <cstdint>

#include "engine/texture_mask.h"
#include "fuzz_support.h"
#include "image_header/image_header.h"

namespace {

const char* extensionOf(ImageHeader::Format format)
{
    switch (format) {
    case ImageHeader::Format::Jpeg:
        return "jpg";
    case ImageHeader::Format::Dds:
        return "dds";
    case ImageHeader::Format::Tga:
        return "tga";
    case ImageHeader::Format::Bmp:
        return "bmp";
    default:
        return nullptr;
    }
}

void load(const char* name)
{
    TextureMan* man = TextureMan::instance();
    IntrusivePtr<Texture> texture(man->loadResourceUncoditional(name, false));
    if (texture && texture->getNumFrames())
        TextureMaskMan::instance()->getMask(name)->hitTest(0.5f, 0.5f);
}

}  // namespace

// Well-formed pictures above this many pixels only cost time (seconds each
// under the sanitizers) without reaching new code: they are skipped.  Those
// the header check refuses are cheap and still run, whatever size they claim.
constexpr uint64_t kMaxFuzzedPixels = 1u << 22;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t width = 0, height = 0;
    const ImageHeader::Format format = ImageHeader::sniff(data, size);
    if (format != ImageHeader::Format::Unknown && ImageHeader::check(format, data, size, &width, &height).empty() &&
        uint64_t(width) * height > kMaxFuzzedPixels)
        return 0;
    FuzzSupport& support = FuzzSupport::instance(true);
    static bool attached = false;
    if (!attached) {
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        attached = true;
    }
    support.write("fuzz/p.png", data, size);
    load("/fuzz/p");
    if (const char* extension = extensionOf(format)) {
        const std::string path = std::string("fuzz/q.") + extension;
        support.write(path, data, size);
        load("/fuzz/q");
        support.remove(path);
    }
    return 0;
}
