#include "unpack/ImagePair.h"

#include <IL/il.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace unbaler {

namespace {

void DrainErrors()
{
    for (int i = 0; i < 64 && ilGetError() != IL_NO_ERROR; ++i) {
    }
}

// One DevIL image name, deleted on every way out.
class IlImage {
public:
    IlImage() { ilGenImages(1, &name_); }
    ~IlImage() { ilDeleteImages(1, &name_); }
    IlImage(const IlImage&) = delete;
    IlImage& operator=(const IlImage&) = delete;
    void Bind() const { ilBindImage(name_); }

private:
    ILuint name_ = 0;
};

// Checks the whole JPEG before any decoder sees it: the start marker, every segment
// within the data, one frame header of a Huffman-coded 8-bit picture (baseline, extended
// or progressive) with sane components, every scan's coded data, and the end marker.
// The coded data must hold at least one bit per 8 x 8 block of the picture, as every
// block of a real one takes: a header claiming a huge picture over a few bytes is
// refused. Gives the width and height.
bool CheckJpeg(const Bytes& data, unsigned& width, unsigned& height)
{
    const std::size_t size = data.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    bool frame = false;
    bool scanned = false;
    std::uint64_t codedBytes = 0;
    std::size_t at = 2;
    for (;;) {
        if (at + 2 > size || data[at] != 0xFF)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9) { // the end: a picture needs its frame and coded data for it
            const std::uint64_t blocks =
                (static_cast<std::uint64_t>(width) + 7) / 8 * ((static_cast<std::uint64_t>(height) + 7) / 8);
            return frame && scanned && codedBytes * 8 >= blocks;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            return false; // restart markers belong inside a scan, a second start nowhere
        if (at + 2 > size)
            return false;
        const std::size_t length = static_cast<std::size_t>(data[at] << 8 | data[at + 1]);
        if (length < 2 || length > size - at)
            return false;
        const unsigned char* segment = data.data() + at;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (frame || (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) || length < 8)
                return false;
            const unsigned components = segment[7];
            if (segment[2] != 8 || components < 1 || components > 4 || length != 8 + 3 * components)
                return false;
            for (unsigned c = 0; c < components; ++c) {
                const unsigned sampling = segment[8 + 3 * c + 1];
                const unsigned h = sampling >> 4;
                const unsigned v = sampling & 15;
                if (h < 1 || h > 4 || v < 1 || v > 4 || segment[8 + 3 * c + 2] > 3)
                    return false;
            }
            height = static_cast<unsigned>(segment[3] << 8 | segment[4]);
            width = static_cast<unsigned>(segment[5] << 8 | segment[6]);
            frame = true;
        }
        at += length;
        if (marker != 0xDA)
            continue;
        if (!frame)
            return false;
        scanned = true;
        // The coded data runs to the next marker that is neither a stuffed byte nor a
        // restart.
        while (at + 1 < size) {
            if (data[at] == 0xFF && data[at + 1] != 0x00 && !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7))
                break;
            ++codedBytes;
            ++at;
        }
        if (at + 1 >= size)
            return false;
    }
}

// Decodes `data` as JPEG into the bound image, refusing a damaged picture, or a size
// beyond the caps, before the decoder allocates anything for it.
bool DecodeJpeg(const Bytes& data)
{
    unsigned width = 0;
    unsigned height = 0;
    if (!CheckJpeg(data, width, height) || !FitsImageCaps(width, height)
        || data.size() > std::numeric_limits<ILuint>::max())
        return false;
    return ilLoadL(IL_JPG, data.data(), static_cast<ILuint>(data.size())) == IL_TRUE;
}

// A 32-bit uncompressed TGA: the 18-byte header (8 alpha bits, rows from the bottom up)
// and the BGRA rows. `pixels` holds `height` rows of `width` BGRA pixels, the top row
// first when `topRowFirst`.
Bytes EncodeTga(unsigned width, unsigned height, const unsigned char* pixels, bool topRowFirst)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    Bytes tga(18 + rowBytes * height, 0);
    tga[2] = 2; // uncompressed true colour
    tga[12] = static_cast<unsigned char>(width);
    tga[13] = static_cast<unsigned char>(width >> 8);
    tga[14] = static_cast<unsigned char>(height);
    tga[15] = static_cast<unsigned char>(height >> 8);
    tga[16] = 32;
    tga[17] = 8;
    unsigned char* out = tga.data() + 18;
    for (unsigned row = 0; row < height; ++row) {
        const unsigned source = topRowFirst ? height - 1 - row : row;
        std::memcpy(out + rowBytes * row, pixels + rowBytes * source, rowBytes);
    }
    return tga;
}

} // namespace

bool FitsImageCaps(unsigned width, unsigned height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
        && static_cast<std::uint64_t>(width) * height * 4 <= kMaxImageBytes;
}

Bytes JoinColourAndMask(const Bytes& colourJpeg, const Bytes& maskJpeg)
{
    using Source = ConversionError::Source;
    DrainErrors();
    IlImage colour;
    colour.Bind();
    if (!DecodeJpeg(colourJpeg)) {
        DrainErrors();
        throw ConversionError(Source::Colour, "colour image does not decode");
    }
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (!FitsImageCaps(static_cast<unsigned>(width), static_cast<unsigned>(height))
        || ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) != IL_TRUE
        || ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 4) {
        DrainErrors();
        throw ConversionError(Source::Colour, "colour image cannot be converted");
    }
    ILubyte* pixels = ilGetData();

    IlImage mask;
    mask.Bind();
    if (!DecodeJpeg(maskJpeg)) {
        DrainErrors();
        throw ConversionError(Source::Mask, "mask does not decode");
    }
    // The merge reads width x height mask bytes: a mask of another size would be read
    // past its end or leave alpha bytes unset.
    if (ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height) {
        DrainErrors();
        throw ConversionError(Source::Mask, "mask size differs from the colour image");
    }
    if (ilConvertImage(IL_LUMINANCE, IL_UNSIGNED_BYTE) != IL_TRUE
        || ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 1) {
        DrainErrors();
        throw ConversionError(Source::Mask, "mask cannot be converted");
    }
    const ILubyte* luminance = ilGetData();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = luminance[i];

    colour.Bind();
    const bool topRowFirst = ilGetInteger(IL_IMAGE_ORIGIN) != IL_ORIGIN_LOWER_LEFT;
    Bytes tga = EncodeTga(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels, topRowFirst);
    DrainErrors();
    return tga;
}

} // namespace unbaler
