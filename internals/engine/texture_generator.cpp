#include "engine/texture_generator.h"

#include <IL/il.h>

#include <cmath>

#include "engine/texture_man.h"
#include "logger/logger.h"

namespace {

// A new bound BGRA image of the size, its rows stored top first.
ILuint newBgraImage(uint32_t width, uint32_t height)
{
    ILuint image = ilGenImage();
    ilBindImage(image);
    ilTexImage(width, height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, nullptr);
    // ilTexImage marks new images lower-left; the pixels below are written
    // with row 0 at the top, so say so.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    return image;
}

void setPixel(uint32_t x, uint32_t y, uint32_t colour)
{
    uint8_t bgra[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16),
                       uint8_t(colour >> 24)};
    ilSetPixels(x, y, 0, 1, 1, 1, IL_BGRA, IL_UNSIGNED_BYTE, bgra);
}

// 256 * base^exponent truncated, kept to a byte whatever the exponent.
uint32_t rampByte(float base, float exponent)
{
    float v = 256.0f * std::pow(base, exponent);
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return uint32_t(v);
}

}  // namespace

namespace TextureGenerator {

uint32_t createCheckersImage(uint32_t width, uint32_t height, uint32_t numCellsX,
                             uint32_t numCellsY, uint32_t colour0, uint32_t colour1)
{
    DEBUG_CHECK(width && height);
    DEBUG_CHECK(numCellsX && numCellsY);
    ILuint image = newBgraImage(width, height);

    uint32_t cellWidth = numCellsX ? width / numCellsX : width;
    uint32_t cellHeight = numCellsY ? height / numCellsY : height;
    // More cells than pixels would make a cell 0 wide: each pixel is a cell then.
    if (cellWidth == 0)
        cellWidth = 1;
    if (cellHeight == 0)
        cellHeight = 1;

    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t y = 0; y < height; ++y)
            setPixel(x, y, ((x / cellWidth + y / cellHeight) % 2) ? colour1 : colour0);
    return image;
}

uint32_t createShadingImage(float exponentX, float exponentY, uint32_t width, uint32_t height)
{
    DEBUG_CHECK(width && height);
    ILuint image = newBgraImage(width, height);

    for (uint32_t x = 0; x < width; ++x) {
        uint32_t r = rampByte(float(x) / float(width), exponentX);
        for (uint32_t y = 0; y < height; ++y) {
            uint32_t g = rampByte(float(height - 1 - y) / float(height), exponentY);
            setPixel(x, y, r * 65536 + g * 256);
        }
    }
    return image;
}

Texture* createShadingTexture(const char* textureName, float exponentX, float exponentY,
                              uint32_t width, uint32_t height)
{
    TextureMan* textures = TextureMan::existing();
    if (!textures) {
        LOG_MESSAGE(3, "TextureGenerator::createShadingTexture: no texture manager for \"%s\"",
                    textureName ? textureName : "");
        return nullptr;
    }
    ILuint image = createShadingImage(exponentX, exponentY, width, height);
    Texture* texture = textures->createTextureFromImage(textureName, image);
    // The frame has taken the pixels; the image is ours to delete.
    ilDeleteImage(image);
    return texture;
}

}  // namespace TextureGenerator
