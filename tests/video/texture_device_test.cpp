// Textures loaded by the texture manager onto the real device: an image
// texture, its hit mask and a video playing into its dynamic texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/texture_frame_plain_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3d9/d3d9_texture.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/physfs_sandbox.h"
#include "video/ogv_writer.h"
#include "video/video_man.h"

namespace {

// The texture's level 0 as 0xAARRGGBB pixels, rows top first.
d3d9test::Image readTexture(IDirect3DTexture9* texture)
{
    d3d9test::Image image;
    D3DSURFACE_DESC desc{};
    // A null texture or a failed call gives back the image as constructed, so callers check the
    // size before they look at pixels.
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc)))
        return image;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return image;
    image.width = int(desc.Width);
    image.height = int(desc.Height);
    image.rgba.resize(size_t(desc.Width) * desc.Height * 4);
    for (UINT y = 0; y < desc.Height; ++y) {
        // Rows are stepped by Pitch, not by width * 4, because the driver may pad them.
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + ptrdiff_t(y) * locked.Pitch;
        for (UINT x = 0; x < desc.Width; ++x) {
            uint8_t* out = &image.rgba[(size_t(y) * desc.Width + x) * 4];
            // Direct3D keeps a 32-bit pixel as blue, green, red, alpha in memory, so red and blue
            // swap places here. The texture must have four bytes per pixel.
            out[0] = row[4 * x + 2];
            out[1] = row[4 * x + 1];
            out[2] = row[4 * x + 0];
            out[3] = row[4 * x + 3];
        }
    }
    texture->UnlockRect(0);
    return image;
}

// Runs the texture and video managers on a real Direct3D device. The device is created for each
// test and shut down after it, with the mask manager attached as a load callback in between.
class TextureDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        // Appended to the end of the search path, so files in places mounted earlier are found
        // first.
        if (const char* source = std::getenv("CORVEL_SOURCE_DIR"))
            PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1);
        RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 320, 240);
        // Set only once the device is up. GoogleTest calls TearDown() even when SetUp() stops at a
        // failed assertion, and this flag keeps it from shutting down what was not started.
        started_ = true;
        textures_ = TextureMan::instance();
        videos_ = VideoMan::instance();
        ASSERT_NE(textures_, nullptr);
        ASSERT_NE(videos_, nullptr);
        textures_->attachILLoadCallback(TextureMaskMan::instance(), false);
    }
    void TearDown() override
    {
        if (started_) {
            textures_->detachILLoadCallback(TextureMaskMan::instance());
            RenderSystemDX::shutdown();
        }
    }

    static IDirect3DTexture9* deviceTexture(Texture* texture)
    {
        // A frame of another kind gives null, which readTexture() accepts.
        auto* frame = dynamic_cast<TextureFramePlainDX*>(texture->getFrame(0).asPlain());
        return frame ? frame->getTexture() : nullptr;
    }

    static void save(const d3d9test::Image& image, const std::string& name)
    {
        if (const char* dir = std::getenv("CORVEL_BINARY_DIR"))
            d3d9test::writePng(std::string(dir) + "/" + name, image);
    }

    // Destroyed after TearDown() has run, so the sandbox outlives the render system's shutdown.
    PhysFsSandbox fs_;
    bool started_ = false;
    TextureMan* textures_ = nullptr;
    VideoMan* videos_ = nullptr;
};

TEST_F(TextureDeviceTest, ImageTextureAndItsMask)
{
    fs_.write("pics/sign.png", "");
    // Rows 0 to 4 are red across the full width. Below them the left 20 columns are fully
    // transparent and the right 20 are blue.
    ASSERT_TRUE(writeImageFile(fs_.real("pics/sign.png"), IL_PNG, 40, 20, [](uint32_t x, uint32_t y) {
        if (y < 5)
            return 0xFFFF0000u;
        return x < 20 ? 0x00000000u : 0xFF0000FFu;
    }));
    Texture* texture = textures_->loadResource("Pics/Sign");
    ASSERT_NE(texture, textures_->getDefaultResource());
    const d3d9test::Image image = readTexture(deviceTexture(texture));
    save(image, "texture_device_sign.png");
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 20);
    EXPECT_EQ(image.pixel(30, 2), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(30, 15), 0xFF0000FFu);
    // Only alpha is compared, as the colour beneath a fully transparent pixel does not show.
    EXPECT_EQ(image.pixel(5, 15) >> 24, 0u);

    const TextureMask* mask = TextureMaskMan::instance()->getMask(texture->getFrame(0).getName().getGroupName());
    // The second coordinate runs upwards from the bottom: 0.95 is about row 1 of 20, inside the
    // red band, while 0.2 is about row 16, below it.
    EXPECT_TRUE(mask->hitTest(0.1f, 0.95f));   // the red band at the top
    EXPECT_FALSE(mask->hitTest(0.1f, 0.2f));   // transparent lower left
    EXPECT_TRUE(mask->hitTest(0.9f, 0.2f));    // blue lower right

    // The default texture is the checker on the device too.
    const d3d9test::Image checker = readTexture(deviceTexture(textures_->loadResource("no/such/picture")));
    ASSERT_EQ(checker.width, 128);
    EXPECT_EQ(checker.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(checker.pixel(16, 0), 0x40FFFFFFu);
}

TEST_F(TextureDeviceTest, VideoPlaysIntoTheDynamicTexture)
{
    OgvWriter::Options options;
    options.width = 50;
    options.height = 30;
    // The offsets put the picture away from the corner of its 64 x 48 coded frame, so a reader
    // that ignores them shows padding and the wrong size.
    options.offsetX = 2;
    options.offsetY = 4;
    options.frames = 3;
    fs_.write("videos/intro.ogv", OgvWriter::encode(options));
    Texture* texture = textures_->loadResource("videos/intro");
    ASSERT_NE(deviceTexture(texture), nullptr);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // At the default 25 frames per second, 0.04 seconds is one frame.
        videos_->update(0.04);
        const d3d9test::Image image = readTexture(deviceTexture(texture));
        ASSERT_EQ(image.width, 50);
        ASSERT_EQ(image.height, 30);
        const OgvWriter::Rgb left = OgvWriter::defaultPixel(i, 0, 0, 50);
        const uint32_t expected = 0xFF000000u | uint32_t(left.r) << 16 | uint32_t(left.g) << 8 | left.b;
        // Encoding is lossy, hence the tolerance. Columns 5 and 45 stay clear of the seam at
        // column 25, where one chroma block covers both colours.
        EXPECT_TRUE(nearColour(image.pixel(5, 15), expected, 24)) << std::hex << image.pixel(5, 15);
        EXPECT_TRUE(nearColour(image.pixel(45, 15), 0xFFFFFFFFu, 16)) << std::hex << image.pixel(45, 15);
        if (i == 0)
            save(image, "texture_device_video.png");
    }
    // The three frames are used up, and it takes this further update to notice the end.
    videos_->update(0.04);
    EXPECT_FALSE(videos_->isPlaying("videos/intro"));
    EXPECT_FALSE(videos_->hasFrame("videos/intro"));
}

}  // namespace
