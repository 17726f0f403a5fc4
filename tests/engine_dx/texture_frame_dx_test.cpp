/*
 * Checks plain and cubic texture frames on a real render system running over a scripted 1024 x 768
 * adapter. The usual path goes from a DevIL image, a raw pixel buffer or a requested size and
 * format into a frame, and then back out by locking level 0 of its texture or reading its surface
 * description. The fixture starts a fresh render system for each of its tests and owns the plain
 * frames and images they make, so the helpers can hand out raw pointers and ids. Frames have to be
 * released before the render system shuts down, and the adapter script has to be in place before
 * it starts. The last test runs outside the fixture, where no texture manager exists.
 */
#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/texture_generator.h"
#include "engine/texture_man.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "engine_dx/texture_frame_cubic_dx.h"
#include "engine_dx/texture_frame_plain_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "scripted_display.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Tests get frames through plain() and register DevIL images through keep(); both are released in
// TearDown. readBack() and imagePixels() bring a texture and an image into the same layout, so a
// plain vector comparison checks an upload.
class TextureFrameDXTest : public ::testing::Test {
protected:
    // DevIL state is global to the process, so it is set up once for the suite. With the origin
    // mode enabled, images DevIL loads are turned to top row first; an image can still be marked
    // otherwise by hand, as the upload test does.
    static void SetUpTestSuite()
    {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    }

    void SetUp() override
    {
        // The adapter must be scripted before initialize, which creates the device on it.
        scriptSingleModeAdapter(1024, 768);
        RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 1024, 768);
        system_ = RenderSystemDX::instance();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(system_, nullptr);
        device_ = system_->getDevice();
        ASSERT_NE(device_, nullptr);
    }

    void TearDown() override
    {
        // Frames hold Direct3D textures, so their references go while the device still exists.
        // Shutdown follows, and the adapter script is cleared last of the three because the device
        // runs on it.
        frames_.clear();
        RenderSystemDX::shutdown();
        d3d9test::clearScriptedAdapters();
        // DevIL images do not depend on the device, so they can outlive it.
        for (ILuint image : images_)
            ilDeleteImage(image);
    }

    // The frame is stored in frames_ before the cast, so it is owned even when the cast fails. The
    // returned pointer stays valid until TearDown. The check is EXPECT because gtest's ASSERT
    // macros only work in functions returning void.
    TextureFramePlainDX* plain(const char* name)
    {
        TextureFramePlain* frame = system_->createTextureFramePlain(name);
        frames_.emplace_back(frame);
        auto* dx = dynamic_cast<TextureFramePlainDX*>(frame);
        EXPECT_NE(dx, nullptr);
        return dx;
    }

    // Returns the id it was given, so it can wrap the call that creates the image.
    ILuint keep(ILuint image)
    {
        images_.push_back(image);
        return image;
    }

    // Level 0 as 0xAARRGGBB values, rows top first.
    static std::vector<uint32_t> readBack(IDirect3DTexture9* texture)
    {
        std::vector<uint32_t> out;
        D3DSURFACE_DESC desc{};
        // A missing texture fails the test and gives an empty vector, so callers that index the
        // result should have asserted the texture first.
        if (!texture || texture->GetLevelDesc(0, &desc) != D3D_OK) {
            ADD_FAILURE() << "no texture";
            return out;
        }
        D3DLOCKED_RECT locked{};
        if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
            ADD_FAILURE() << "not lockable";
            return out;
        }
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x) {
                uint32_t v;
                // Rows start at multiples of Pitch, which may be larger than 4 * Width. Copying
                // four bytes as one little-endian value turns B, G, R, A in memory into
                // 0xAARRGGBB. This suits 32-bit formats only; the format is not checked.
                std::memcpy(&v, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x,
                            4);
                out.push_back(v);
            }
        texture->UnlockRect(0);
        return out;
    }

    // The image's own pixels as 0xAARRGGBB values, top row first.
    static std::vector<uint32_t> imagePixels(ILuint image)
    {
        // DevIL queries and ilGetData act on the bound image, so this changes the current binding
        // for the caller.
        ilBindImage(image);
        const int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
        const bool bottomUp = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
        std::vector<uint32_t> out;
        const ILubyte* data = ilGetData();
        for (int y = 0; y < h; ++y) {
            // For a bottom-up image of height 4, output row 0 comes from stored row 3 and output
            // row 3 from stored row 0.
            const int row = bottomUp ? h - 1 - y : y;
            for (int x = 0; x < w; ++x) {
                uint32_t v;
                // Assumes four bytes per pixel in B, G, R, A order with no padding between rows.
                std::memcpy(&v, data + (size_t(row) * w + x) * 4, 4);
                out.push_back(v);
            }
        }
        return out;
    }

    PhysFsSandbox resources_;  // the render system reads its default material
    RenderSystemDX* system_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    // Kept in creation order; the upload test relies on this when it reads frames_[0] and
    // frames_[1].
    std::vector<IntrusivePtr<TextureFrame>> frames_;
    std::vector<ILuint> images_;
};

TEST_F(TextureFrameDXTest, ImagesUploadPixelForPixelWhateverTheirOrigin)
{
    // The default texture's checkerboard (top row first) ...
    ILuint checkers =
        keep(TextureGenerator::createCheckersImage(128, 128, 8, 8, 0xFFFF0000, 0x40FFFFFF));
    // ... and an image stored bottom row first.
    ILuint flipped = keep(TextureGenerator::createCheckersImage(5, 4, 2, 2, 0xFF102030, 0x80405060));
    ilBindImage(flipped);
    // Only the origin mark changes, not the stored bytes, so the same data now describes a picture
    // standing upside down. The 5 x 4 size has no symmetry to hide swapped dimensions.
    ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);

    for (ILuint image : {checkers, flipped}) {
        TextureFramePlainDX* frame = plain("tex/checkers.png");
        frame->update(image);
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_FALSE(frame->isRenderTarget());
        EXPECT_EQ(frame->getDepthStencil(), nullptr);
        // Bound again because the size queries read the current image, whatever update left bound.
        ilBindImage(image);
        EXPECT_EQ(frame->getWidth(), ilGetInteger(IL_IMAGE_WIDTH));
        EXPECT_EQ(frame->getHeight(), ilGetInteger(IL_IMAGE_HEIGHT));
        EXPECT_EQ(readBack(frame->getTexture()), imagePixels(image));
    }
    // Red at the top-left corner of the default texture.
    EXPECT_EQ(readBack(static_cast<TextureFramePlainDX*>(frames_[0].get())->getTexture())[0],
              0xFFFF0000u);
    // The flipped image's top row is its last stored row, which starts with the second colour.
    std::vector<uint32_t> top = readBack(static_cast<TextureFramePlainDX*>(frames_[1].get())->getTexture());
    EXPECT_EQ(top[0], 0x80405060u);
}

TEST_F(TextureFrameDXTest, AFailedUploadLogsAndLeavesTheFrameEmpty)
{
    LogCapture log;
    TextureFramePlainDX* frame = plain("tex/broken.png");
    // Starts from a working render target, so the failed update has a texture, a depth-stencil and
    // the target flag to drop.
    frame->updateRenderTarget(8, 8, A8R8G8B8);
    ASSERT_NE(frame->getTexture(), nullptr);
    frame->update(0);  // no image
    EXPECT_TRUE(log.contains("DX Texture 'tex/broken.png' wasn't loaded for a some reason", 3));
    EXPECT_EQ(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getDepthStencil(), nullptr);
    EXPECT_FALSE(frame->isRenderTarget());
    EXPECT_EQ(frame->getWidth(), 8);  // sizes keep their values

    IDirect3DTexture9* other = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &other, nullptr),
              D3D_OK);
    // Stage 2 is filled first, so finding it empty after bind shows that bind cleared it. The
    // stage holds its own reference, which is why the local one can be released at once.
    device_->SetTexture(2, other);
    other->Release();
    frame->bind(2);  // binds as an empty stage
    // A non-null start value makes the null below something GetTexture must have written.
    IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    ASSERT_EQ(device_->GetTexture(2, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    frame->updateFromBuffer("ignored");  // no texture: nothing happens
}

TEST_F(TextureFrameDXTest, RenderTargetsKeepAnEqualTextureAndRemakeAChangedOne)
{
    TextureFramePlainDX* frame = plain("rt/scene");
    frame->updateRenderTarget(64, 32, A8R8G8B8);
    IDirect3DTexture9* first = frame->getTexture();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(frame->getDepthStencil(), nullptr);
    EXPECT_TRUE(frame->isRenderTarget());
    first->AddRef();  // hold it to tell a kept texture from a new one at the same address
    frame->updateRenderTarget(64, 32, A8R8G8B8);
    EXPECT_EQ(frame->getTexture(), first);
    ASSERT_NE(frame->getDepthStencil(), nullptr);

    frame->updateRenderTarget(32, 16, R32F);
    ASSERT_NE(frame->getTexture(), nullptr);
    // The extra reference keeps the first texture alive, so its address cannot be reused and a
    // different pointer means a new texture.
    EXPECT_NE(frame->getTexture(), first);
    D3DSURFACE_DESC desc{};
    frame->getTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_R32F);
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(frame->getWidth(), 32);
    EXPECT_EQ(frame->getHeight(), 16);
    first->Release();

    // A format the device has no name for is reported and refused.
    LogCapture log;
    // The capture begins just before this call, so the messages checked below come from it. The
    // refusal also drops the 32 x 16 texture made earlier.
    frame->updateRenderTarget(16, 16, TextureFormat(99));
    EXPECT_TRUE(log.contains("debug check (noentry) failed", 1));
    // The frame's number is part of this message: _00 holds only while no other test in the
    // process makes a frame named rt/scene before this one.
    EXPECT_TRUE(log.contains("Error while creating render target \"rt/scene_00\" (16 x 16)", 3));
    EXPECT_EQ(frame->getTexture(), nullptr);
}

TEST_F(TextureFrameDXTest, DynamicFramesStartAtZeroAndTakeRowsAtThePitch)
{
    TextureFramePlainDX* video = plain("video/intro.ogv");
    video->createDynamic(704, 576);
    ASSERT_NE(video->getTexture(), nullptr);
    // The flag is also true for dynamic frames, although their texture has D3DUSAGE_DYNAMIC and
    // not D3DUSAGE_RENDERTARGET.
    EXPECT_TRUE(video->isRenderTarget());
    D3DSURFACE_DESC desc{};
    video->getTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 704u);
    EXPECT_EQ(desc.Height, 576u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_DYNAMIC));
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 704 * 576 = 405504
    // failures.
    for (uint32_t v : readBack(video->getTexture()))
        ASSERT_EQ(v, 0u);

    // Three pixels a row: 12 bytes each, into rows spaced by the pitch.
    TextureFramePlainDX* small = plain("video/small.ogv");
    small->createDynamic(3, 2);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(small->getTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // A pitch above 12 is what gives the test its point: copying all 24 bytes in one block would
    // put the second row in the wrong place.
    EXPECT_GT(locked.Pitch, 12);
    small->getTexture()->UnlockRect(0);
    // All 24 bytes differ, so a shifted row or swapped channel shows. The top byte is compared
    // too, although the format is X8R8G8B8.
    const uint32_t bgra[6] = {0x01020304, 0x05060708, 0x090A0B0C,
                              0x0D0E0F10, 0x11121314, 0x15161718};
    small->updateFromBuffer(bgra);
    EXPECT_EQ(readBack(small->getTexture()), std::vector<uint32_t>(bgra, bgra + 6));
}

TEST_F(TextureFrameDXTest, ATargetTurnedDynamicBecomesWritable)
{
    // Same size and format as the dynamic texture, but not CPU-writable: the
    // frame must not keep it.
    TextureFramePlainDX* frame = plain("video/reused.ogv");
    // A default-pool render target texture cannot be locked, so keeping it would leave
    // updateFromBuffer with nothing to write to, and readBack would fail as well.
    frame->updateRenderTarget(4, 1, X8R8G8B8);
    frame->createDynamic(4, 1);
    const uint32_t bgra[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    frame->updateFromBuffer(bgra);
    EXPECT_EQ(readBack(frame->getTexture()), std::vector<uint32_t>(bgra, bgra + 4));
}

TEST_F(TextureFrameDXTest, DeviceResetRemakesTargetsAndLeavesImagesAlone)
{
    TextureFramePlainDX* image = plain("tex/still.png");
    ILuint pixels = keep(TextureGenerator::createCheckersImage(4, 4, 2, 2, 0xFF00FF00, 0xFF0000FF));
    image->update(pixels);
    TextureFramePlainDX* target = plain("rt/glow");
    target->updateRenderTarget(128, 64, A16B16G16R16F);
    TextureFramePlainDX* video = plain("video/loop.ogv");
    video->createDynamic(16, 8);
    // A live cube target keeps default-pool objects too: the device refuses to
    // reset until they are released.
    IntrusivePtr<TextureFrame> cubeFrame(system_->createTextureFrameCubic("env/cube"));
    auto* cube = dynamic_cast<TextureFrameCubicDX*>(cubeFrame.get());
    ASSERT_NE(cube, nullptr);
    ASSERT_TRUE(cube->updateRenderTargetImpl(32, X8R8G8B8));
    IDirect3DTexture9* imageTexture = image->getTexture();
    ASSERT_NE(imageTexture, nullptr);

    d3d9test::forceDeviceLoss(device_, 1);
    // Recovery may take more than one update. The loop ends at the first counted reset, and the
    // limit of four makes a device that never recovers fail below instead of hanging.
    for (int i = 0; i < 4 && d3d9test::counters(device_).resets == 0; ++i)
        system_->update(0.0);
    ASSERT_EQ(d3d9test::counters(device_).resets, 1);
    ASSERT_EQ(device_->TestCooperativeLevel(), D3D_OK);

    // The image frame keeps the same texture object, with its pixels intact, while the target and
    // video frames are checked only for their size, format, usage and depth-stencil.
    EXPECT_EQ(image->getTexture(), imageTexture);
    EXPECT_EQ(readBack(image->getTexture()), imagePixels(pixels));
    for (auto [frame, w, h, format, usage] :
         {std::make_tuple(target, 128u, 64u, D3DFMT_A16B16G16R16F, DWORD(D3DUSAGE_RENDERTARGET)),
          std::make_tuple(video, 16u, 8u, D3DFMT_X8R8G8B8, DWORD(D3DUSAGE_DYNAMIC))}) {
        ASSERT_NE(frame->getTexture(), nullptr);
        ASSERT_NE(frame->getDepthStencil(), nullptr);
        EXPECT_TRUE(frame->isRenderTarget());
        D3DSURFACE_DESC desc{};
        frame->getTexture()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, w);
        EXPECT_EQ(desc.Height, h);
        EXPECT_EQ(desc.Format, format);
        EXPECT_EQ(desc.Usage, usage);
    }
    ASSERT_NE(cube->getTexture(), nullptr);
    EXPECT_NE(cube->getDepthStencil(), nullptr);
    EXPECT_TRUE(cube->isRenderTarget());
    D3DSURFACE_DESC cubeDesc{};
    cube->getTexture()->GetLevelDesc(0, &cubeDesc);
    EXPECT_EQ(cubeDesc.Width, 32u);
    EXPECT_EQ(cubeDesc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(cubeDesc.Pool, D3DPOOL_DEFAULT);
}

TEST_F(TextureFrameDXTest, FactoriesNameFramesAndCubicTargetsAreMade)
{
    // Two frames of one name get consecutive numbers, starting at _00. Another test using this
    // name earlier in the process would shift both.
    TextureFramePlainDX* a = plain("tex/named.png");
    TextureFramePlainDX* b = plain("tex/named.png");
    EXPECT_EQ(a->getName().getFullName(), "tex/named.png_00");
    EXPECT_EQ(b->getName().getFullName(), "tex/named.png_01");
    EXPECT_EQ(a->asPlain(), a);
    EXPECT_EQ(a->asCubic(), nullptr);

    // Frames are numbered per group for the whole process: a group of this test's own.
    IntrusivePtr<TextureFrame> cube(system_->createTextureFrameCubic("env/factory_cube"));
    auto* cubic = dynamic_cast<TextureFrameCubicDX*>(cube.get());
    ASSERT_NE(cubic, nullptr);
    EXPECT_EQ(cube->asPlain(), nullptr);
    EXPECT_FALSE(cube->isRenderTarget());
    EXPECT_TRUE(cubic->updateRenderTargetImpl(32, A8R8G8B8));
    ASSERT_NE(cubic->getTexture(), nullptr);
    ASSERT_NE(cubic->getDepthStencil(), nullptr);
    EXPECT_TRUE(cube->isRenderTarget());
    EXPECT_EQ(cubic->getTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    cube->bind(0);
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(device_->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, cubic->getTexture());
    // GetTexture adds a reference for the caller, which is given back here. Clearing the stage
    // then drops the device's own reference to the cube texture.
    bound->Release();
    device_->SetTexture(0, nullptr);

    LogCapture log;
    // The frame already holds a 32-texel cube, so the null check below shows that a failed remake
    // does not keep the old texture.
    EXPECT_FALSE(cubic->updateRenderTargetImpl(16, L8));  // luminance is not renderable
    EXPECT_TRUE(log.contains("Error while creating cubic render target \"env/factory_cube_00\" (side 16)", 3));
    EXPECT_EQ(cubic->getTexture(), nullptr);
}

// The second call asks for other factors and a 4 x 4 size yet gets the same object, so an existing
// name wins over the new parameters.
TEST_F(TextureFrameDXTest, ShadingTexturesAreRegisteredOnce)
{
    // The render system brings the texture manager along.
    ASSERT_NE(TextureMan::existing(), nullptr);
    IntrusivePtr<Texture> texture(
        TextureGenerator::createShadingTexture("gen/shading", 1.0f, 1.0f, 2, 2));
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->getNumFrames(), 1u);
    auto* frame = dynamic_cast<TextureFramePlainDX*>(&texture->getFrame(0));
    ASSERT_NE(frame, nullptr);
    // Red 0 then 128 across, green 128 then 0 down.
    EXPECT_EQ(readBack(frame->getTexture()),
              (std::vector<uint32_t>{0x008000, 0x808000, 0x000000, 0x800000}));
    // A second call finds the registered texture.
    EXPECT_EQ(TextureGenerator::createShadingTexture("gen/shading", 2.0f, 2.0f, 4, 4),
              texture.get());
}

TEST(TextureGeneratorWithoutManager, ShadingTextureNeedsTheManager)
{
    LogCapture log;
    // Holds after the fixture's tests only because each TearDown shuts the render system down; a
    // manager left alive would fail this check.
    ASSERT_EQ(TextureMan::existing(), nullptr);
    EXPECT_EQ(TextureGenerator::createShadingTexture("gen/shading", 1.0f, 1.0f, 2, 2), nullptr);
    EXPECT_TRUE(log.contains("no texture manager for \"gen/shading\"", 3));
}

}  // namespace
