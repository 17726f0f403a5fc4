#pragma once
// Texture frames without a device, for tests of texture loading: a plain
// frame keeps the pixels it was given (BGRA, rows top first), and a render
// system hands out such frames.  Also: DevIL images and image files made in
// tests.

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "test_support/test_render_system.h"

class FakeFramePlain : public TextureFramePlain {
public:
    using TextureFramePlain::TextureFramePlain;

    void bind(uint32_t) override {}

    void update(uint32_t image) override
    {
        const ILuint copy = ilGenImage();
        ilBindImage(copy);
        ilCopyImage(image);
        ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE);
        if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT)
            iluFlipImage();
        width_ = ilGetInteger(IL_IMAGE_WIDTH);
        height_ = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILubyte* data = ilGetData();
        pixels.assign(data, data + size_t(width_) * size_t(height_) * 4);
        ilDeleteImage(copy);
        ilBindImage(image);
        renderTarget_ = false;
        dynamic = false;
        ++uploads;
    }
    void updateRenderTarget(int32_t width, int32_t height, TextureFormat) override
    {
        width_ = width;
        height_ = height;
        renderTarget_ = true;
    }
    void createDynamic(int32_t width, int32_t height) override
    {
        width_ = width;
        height_ = height;
        renderTarget_ = true;
        dynamic = true;
        pixels.assign(size_t(width) * size_t(height) * 4, 0);
    }
    void updateFromBuffer(const void* source) override
    {
        std::memcpy(pixels.data(), source, pixels.size());
        ++uploads;
    }

    // 0xAARRGGBB of the pixel at (x, y), y from the top.
    uint32_t pixel(int32_t x, int32_t y) const
    {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width_) + size_t(x)) * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    std::vector<uint8_t> pixels;
    bool dynamic = false;
    int uploads = 0;
};

class FrameRenderSystem : public TestRenderSystem {
public:
    TextureFramePlain* createTextureFramePlain(const std::string& groupName) override
    {
        return new FakeFramePlain(groupName);
    }
};

// Also dynamic meshes without a device, for sprites and texts.
class MeshFrameRenderSystem : public FrameRenderSystem {
public:
    DynamicMesh* createDynamicMesh(MeshPrimitiveType type) override { return new DynamicMesh(type); }
};

// Whether two 0xAARRGGBB colours differ by at most `tolerance` per channel.
inline bool nearColour(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

// Writes a width x height RGBA picture (colour(x, y) as 0xAARRGGBB, y from the
// top) as an image file of the type to a host path.
template <class Colour>
bool writeImageFile(const std::string& hostPath, ILenum type, uint32_t width, uint32_t height, Colour colour)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = uint8_t(c >> 24);
        }
    const ILuint image = ilGenImage();
    ilBindImage(image);
    ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rgba.data());
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    if (type == IL_JPG || type == IL_BMP)
        ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE);
    ilEnable(IL_FILE_OVERWRITE);
    const bool saved = ilSave(type, hostPath.c_str()) == IL_TRUE;
    ilDeleteImage(image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return saved;
}

// Writes the picture as a PNG at hostPath, where the texture manager finds the
// texture `name`, and loads that texture as an instance; falling back to the
// default texture fails the test.
template <class Colour>
IntrusivePtr<TextureInst> loadPictureTexture(const std::string& hostPath, const std::string& name,
                                             uint32_t width, uint32_t height, Colour colour)
{
    EXPECT_TRUE(writeImageFile(hostPath, IL_PNG, width, height, colour));
    Texture* t = TextureMan::instance()->loadResource(name.c_str());
    EXPECT_NE(t, TextureMan::instance()->getDefaultResource()) << name;
    return IntrusivePtr<TextureInst>(t->createInst());
}
