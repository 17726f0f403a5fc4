#include "engine/texture_mask.h"

#include <IL/il.h>

#include <cstring>

#include "image_header/image_header.h"
#include "logger/logger.h"

bool TextureMask::flipImage = true;

TextureMask::TextureMask() : alpha_(1, 1) {}

TextureMask::TextureMask(uint32_t image) : alpha_(1, 1)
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

    width_ = uint32_t(width);
    height_ = uint32_t(height);
    alpha_.assign(size_t(width_) * height_, 0);
    // Rows are taken in the picture's order, bottom row first while
    // flipImage is set, whatever order DevIL stores them in.
    const bool storedTopFirst = ilGetInteger(IL_IMAGE_ORIGIN) != IL_ORIGIN_LOWER_LEFT;
    const bool reverse = flipImage == storedTopFirst;
    for (uint32_t row = 0; row < height_; ++row) {
        const uint32_t source = reverse ? height_ - 1 - row : row;
        const ILubyte* pixel = data + size_t(source) * width_ * 4;
        uint8_t* out = &alpha_[size_t(row) * width_];
        for (uint32_t column = 0; column < width_; ++column)
            out[column] = pixel[4 * column + 3];
    }
}

bool TextureMask::hitTest(float u, float v) const
{
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    const size_t row = size_t(double(v) * double(height_ - 1));
    const size_t column = size_t(double(u) * double(width_ - 1));
    const size_t index = row * width_ + column;
    DEBUG_CHECK(index < alpha_.size());
    return index < alpha_.size() && alpha_[index] != 0;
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
