/*
 * Compares the images that TextureGenerator draws, checkerboards and a red-green shading ramp,
 * with pixel values worked out by hand. Each generated DevIL image goes through keep(), which
 * hands it to the fixture for deletion after the test, and then through pixels(), which checks the
 * layout and packs the bytes into one number per pixel. DevIL keeps its current image, settings
 * and errors in global state, so the library is set up once for the suite and leftover errors are
 * cleared after each test.
 */
#include "engine/texture_generator.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/log_capture.h"

namespace {

class TextureGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ilInit();
        iluInit();
        // DevIL applies the origin chosen on the next line only while this mode is enabled.
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    }

    void TearDown() override
    {
        for (ILuint image : images_)
            ilDeleteImage(image);
        // DevIL queues its errors, and each call removes one. Emptying the queue keeps an error
        // from showing up in the next test.
        while (ilGetError() != IL_NO_ERROR) {
        }
    }

    ILuint keep(ILuint image)
    {
        images_.push_back(image);
        return image;
    }

    // The image's pixels as 0xAARRGGBB values, row 0 first.
    static std::vector<uint32_t> pixels(ILuint image)
    {
        // Leaves the image bound. The format checks come before the read because the loop below
        // relies on four bytes per pixel and the top row first.
        ilBindImage(image);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_FORMAT), IL_BGRA);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_TYPE), IL_UNSIGNED_BYTE);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_ORIGIN), IL_ORIGIN_UPPER_LEFT);
        const ILubyte* data = ilGetData();
        size_t n = size_t(ilGetInteger(IL_IMAGE_WIDTH)) * ilGetInteger(IL_IMAGE_HEIGHT);
        std::vector<uint32_t> out(n);
        // Blue is the lowest byte, so the bytes 30 20 10 FF become 0xFF102030. Each byte is
        // widened before the shift, since alpha shifted by 24 would not fit a signed int.
        for (size_t i = 0; i < n; ++i)
            out[i] = uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 |
                     uint32_t(data[4 * i + 2]) << 16 | uint32_t(data[4 * i + 3]) << 24;
        return out;
    }

    std::vector<ILuint> images_;
};

// The four channels differ within each colour, so a swapped channel cannot go unnoticed.
constexpr uint32_t A = 0xFF102030;
constexpr uint32_t B = 0x40A0B0C0;

// A cell is w / cx pixels wide in whole numbers, and the colour alternates with the sum of the
// cell's column and row. In the second case 5 / 2 = 2, so pixel 4 falls into a third cell and is A
// again.
TEST_F(TextureGeneratorTest, CheckerCases)
{
    struct Case {
        uint32_t w, h, cx, cy;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {4, 4, 2, 2, {A, A, B, B, A, A, B, B, B, B, A, A, B, B, A, A}},
        // Leftover pixels form a narrower extra cell.
        {5, 1, 2, 1, {A, A, B, B, A}},
        {1, 3, 1, 2, {A, B, A}},
    };
    for (const Case& c : cases) {
        ILuint image = keep(TextureGenerator::createCheckersImage(c.w, c.h, c.cx, c.cy, A, B));
        ASSERT_NE(image, 0u);
        ilBindImage(image);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), int(c.w));
        EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), int(c.h));
        EXPECT_EQ(pixels(image), c.expected) << c.w << "x" << c.h;
    }
}

TEST_F(TextureGeneratorTest, DefaultTextureHasRedCellAtTopLeft)
{
    ILuint image =
        keep(TextureGenerator::createCheckersImage(128, 128, 8, 8, 0xFFFF0000, 0x40FFFFFF));
    std::vector<uint32_t> p = pixels(image);
    ASSERT_EQ(p.size(), 128u * 128u);
    auto at = [&](int x, int y) { return p[size_t(y) * 128 + x]; };
    // Cells are 128 / 8 = 16 pixels wide, so 15 is the last pixel of cell 0 and 16 the first of
    // cell 1. Pixel 127 is in cell 7, which is odd in the top row, while 7 + 7 is even in the far
    // corner.
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(15, 15), 0xFFFF0000u);
    EXPECT_EQ(at(16, 0), 0x40FFFFFFu);
    EXPECT_EQ(at(0, 16), 0x40FFFFFFu);
    EXPECT_EQ(at(16, 16), 0xFFFF0000u);
    EXPECT_EQ(at(127, 0), 0x40FFFFFFu);
    EXPECT_EQ(at(127, 127), 0xFFFF0000u);
    // Bytes in memory are blue, green, red, alpha.
    ilBindImage(image);
    const ILubyte* data = ilGetData();
    EXPECT_EQ(data[0], 0x00);
    EXPECT_EQ(data[1], 0x00);
    EXPECT_EQ(data[2], 0xFF);
    EXPECT_EQ(data[3], 0xFF);
}

TEST_F(TextureGeneratorTest, MoreCellsThanPixelsDoesNotDivideByZero)
{
    LogCapture log;
    // 3 / 5 and 2 / 4 are both 0 in whole numbers, so the cell size has to be raised to 1.
    ILuint image = keep(TextureGenerator::createCheckersImage(3, 2, 5, 4, A, B));
    // Each pixel becomes a cell of its own.
    EXPECT_EQ(pixels(image), (std::vector<uint32_t>{A, B, A, B, A, B}));
    EXPECT_FALSE(log.contains("debug check"));

    TextureGenerator::createCheckersImage(2, 2, 0, 1, A, B);
    // The return value was not kept, so the image that is current after the call is handed over
    // for deletion.
    keep(ilGetInteger(IL_CUR_IMAGE));
    EXPECT_TRUE(log.contains("debug check (numCellsX && numCellsY) failed", 1));
}

TEST_F(TextureGeneratorTest, ShadingRamp)
{
    ILuint image = keep(TextureGenerator::createShadingImage(1.0f, 1.0f, 2, 2));
    // Red 0 then 128 across; green 128 then 0 down; blue and alpha 0.
    EXPECT_EQ(pixels(image), (std::vector<uint32_t>{0x008000, 0x808000, 0x000000, 0x800000}));

    // Red uses x / 4 and green uses (3 - y) / 4, each raised to its own exponent. Column 2 gives
    // 256 * 0.5^2 = 64.
    ILuint squared = keep(TextureGenerator::createShadingImage(2.0f, 0.5f, 4, 4));
    std::vector<uint32_t> p = pixels(squared);
    // Column 3: 256 * 0.75^2 = 144; row 0: 256 * sqrt(0.75) = 221.7 -> 221.
    EXPECT_EQ(p[3], (144u << 16) | (221u << 8));
    // Last row: green 0.
    EXPECT_EQ(p[12 + 2], 64u << 16);
}

TEST_F(TextureGeneratorTest, ShadingStaysWithinBytesForAnyExponent)
{
    // x = 0 with exponent 0 gives 256 and with a negative exponent infinity:
    // both are held to 255 rather than spilling into the next byte.
    ILuint image = keep(TextureGenerator::createShadingImage(0.0f, -1.0f, 2, 2));
    std::vector<uint32_t> p = pixels(image);
    for (uint32_t v : p) {
        // A red value of 256 would set bit 24, so a zero alpha shows that red was held back.
        EXPECT_EQ(v >> 24, 0u);
        EXPECT_EQ(v & 0xFF, 0u);
    }
    EXPECT_EQ(p[0] >> 16, 255u);
    EXPECT_EQ((p[2] >> 8) & 0xFF, 255u);  // row 1: (0 / 2)^-1
}

}  // namespace
