#pragma once
// Hit masks: the alpha of every texel of each image the texture manager
// turned into a frame, so that clicks on a sprite follow the shape of its
// picture.  A texel hits when its alpha is not 0; a mask keeps one bit per
// texel, and a picture with no transparent texel keeps none (it hits
// everywhere, as the full mask does).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/texture_man.h"
#include "intrusive_ptr/intrusive_ptr.h"

class TextureMask : public IntrusivePtrBase {
public:
    // The full mask: 1 x 1, hits everywhere.
    TextureMask();
    // The mask of a DevIL image.  Images that are not 8-bit RGBA or BGRA give
    // the full mask.  The image is read, not changed.
    explicit TextureMask(uint32_t image);
    ~TextureMask() override = default;

    // Whether the texel at (u, v) hits: u from 0 at the left edge to 1 at the
    // right, v from 0 at mask row 0 to 1 at the last row.  Coordinates
    // outside [0, 1] (or not numbers) miss.
    bool hitTest(float u, float v) const;

    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    // The bytes its hit bits take.
    size_t getBytes() const { return hits_.size(); }

    // With it set, mask row 0 is the bottom row of the picture.
    static bool flipImage;

private:
    uint32_t width_ = 1;
    uint32_t height_ = 1;
    std::vector<uint8_t> hits_;  // bit (row * width + column) % 8 of byte (...) / 8
};

class TextureMaskMan : public TextureManILLoadCallback {
public:
    // The one manager, made on first use.
    static TextureMaskMan* instance();

    ~TextureMaskMan() override;

    // Builds the image's mask and stores it under the name, replacing the
    // previous one (callers holding that keep reading it).
    void onImageLoaded(const char* name, uint32_t image) override;

    // The mask stored under exactly that name, or the shared full mask;
    // never null.
    TextureMask* getMask(const std::string& name) const;

    // The shared full mask.
    static TextureMask* fullMask();

    // The bytes every stored mask's bits take.
    size_t getBytes() const;

private:
    TextureMaskMan() = default;

    std::map<std::string, IntrusivePtr<TextureMask>> masks_;
};
