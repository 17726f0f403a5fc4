#include "engine/texture_mask.h"

#include <IL/il.h>

#include <cstring>

#include "image_header/image_header.h"
#include "logger/logger.h"

bool TextureMask::flipImage = true;

TextureMask::TextureMask() : hits_(1, 1) {}

TextureMask::TextureMask(uint32_t image) : hits_(1, 1)
{
    ilBindImage(image);
    const ILint bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    const ILint type = ilGetInteger(IL_IMAGE_TYPE);
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILubyte* data = ilGetData();
    // Only bytes with an alpha channel give a shape; anything else hits
    // everywhere.
    if (bytesPerPixel != 4 || type != IL_UNSIGNED_BYTE || (format != IL_RGBA && format != IL_BGRA) ||
        width <= 0 || height <= 0 || !data)
        return;
    // A mask never costs more than the largest picture the loaders accept.
    if (!ImageHeader::withinLimits(uint64_t(width), uint64_t(height))) {
        LOG_MESSAGE(2, "TextureMask: picture of %d x %d too large for a hit mask", int(width), int(height));
        return;
    }

    // A picture without a transparent texel hits everywhere, as the full
    // mask does: it keeps no bits.
    const size_t texels = size_t(width) * size_t(height);
    bool opaque = true;
    for (size_t i = 0; opaque && i < texels; ++i)
        opaque = data[4 * i + 3] != 0;
    if (opaque)
        return;

    width_ = uint32_t(width);
    height_ = uint32_t(height);
    hits_.assign((texels + 7) / 8, 0);
    // Rows are taken in the picture's order, bottom row first while
    // flipImage is set, whatever order DevIL stores them in.
    const bool storedTopFirst = ilGetInteger(IL_IMAGE_ORIGIN) != IL_ORIGIN_LOWER_LEFT;
    const bool reverse = flipImage == storedTopFirst;
    for (uint32_t row = 0; row < height_; ++row) {
        const uint32_t source = reverse ? height_ - 1 - row : row;
        const ILubyte* pixel = data + size_t(source) * width_ * 4;
        const size_t first = size_t(row) * width_;
        for (uint32_t column = 0; column < width_; ++column)
            if (pixel[4 * column + 3] != 0)
                hits_[(first + column) >> 3] |= uint8_t(1u << ((first + column) & 7));
    }
}

bool TextureMask::hitTest(float u, float v) const
{
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    const size_t row = size_t(double(v) * double(height_ - 1));
    const size_t column = size_t(double(u) * double(width_ - 1));
    const size_t index = row * width_ + column;
    DEBUG_CHECK(index < size_t(width_) * height_);
    return (index >> 3) < hits_.size() && (hits_[index >> 3] >> (index & 7) & 1) != 0;
}

TextureMaskMan* TextureMaskMan::instance()
{
    static TextureMaskMan man;
    return &man;
}

TextureMaskMan::~TextureMaskMan() = default;

void TextureMaskMan::onImageLoaded(const char* name, uint32_t image)
{
    DEBUG_CHECK(name);
    if (!name)
        return;
    masks_[name] = new TextureMask(image);
}

size_t TextureMaskMan::getBytes() const
{
    size_t bytes = 0;
    for (const auto& [name, mask] : masks_)
        bytes += mask->getBytes();
    return bytes;
}

TextureMask* TextureMaskMan::getMask(const std::string& name) const
{
    auto it = masks_.find(name);
    return it != masks_.end() ? it->second.get() : fullMask();
}

TextureMask* TextureMaskMan::fullMask()
{
    // Held by a reference of its own, so that callers releasing theirs never
    // destroy it.
    static TextureMask* const mask = [] {
        TextureMask* full = new TextureMask();
        intrusive_ptr_add_ref(full);
        return full;
    }();
    return mask;
}
