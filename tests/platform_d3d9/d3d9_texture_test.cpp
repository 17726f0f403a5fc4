/*
 * Exercises the Direct3D 9 texture layer through a real device on a 32 x 32 window, checking
 * return codes, reference counts, texel bytes and pixels read back after drawing. The fixture
 * builds window, Direct3D object and device afresh for each test and takes them down again, so no
 * test inherits another's device state. Texels go in through LockRect or a DevIL image and come
 * out through readLevel or, once drawn, through the back buffer. Where a picture alone can't show
 * which path a draw took, the tests compare the device's draw counters before and after it.
 * Textures must be unbound and released before the fixture closes the device, whose last reference
 * is expected to go there.
 */
#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "d3d9_test_window.h"

namespace {

using d3d9_test_window::openTestWindow;

// The members follow the order Direct3D fixes for D3DFVF_XYZRHW | D3DFVF_TEX1: position, rhw, then
// one coordinate pair. The draw passes sizeof of this struct as its stride, so a member added here
// must also be added to the FVF.
struct TexturedVertex {
    float x, y, z, rhw;
    float u, v;
};

class TextureLayerTest : public ::testing::Test {
protected:
    // Window, back buffer and full-screen quad all take this size. Several tests also probe fixed
    // pixels such as (27, 27), so a change here means working those out again.
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 32;

    // DevIL has to be initialised before its other calls and its settings are global, so once for
    // the suite is enough. The image test registers the origin of each picture itself.
    static void SetUpTestSuite()
    {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    }

    // The order matters: the present parameters and the device both need the window. A failed
    // ASSERT leaves SetUp at once; googletest then skips the test body but still runs TearDown,
    // which meets null members for whatever was not made.
    void SetUp() override
    {
        hwnd_ = openTestWindow(L"D3D9_TEXTURE_TEST_CLASS", L"texture test", kWidth, kHeight);
        ASSERT_NE(hwnd_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        // Kept in a member because the reset test hands the same parameters to Reset later.
        params_ = windowedParams();
        ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd_,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &params_, &device_),
                  D3D_OK);
    }

    void TearDown() override
    {
        d3d9_test_window::closeTestDevice(device_, d3d_, hwnd_);
    }

    D3DPRESENT_PARAMETERS windowedParams()
    {
        return d3d9_test_window::windowedParams(hwnd_, kWidth, kHeight);
    }

    // Level 0 as rows of 0xAARRGGBB values.
    static std::vector<uint32_t> readLevel(IDirect3DTexture9* texture)
    {
        // Each texel is read as four bytes, so only 32 bit formats may be passed in, and the
        // texture must be lockable and not locked already.
        D3DSURFACE_DESC desc;
        EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        D3DLOCKED_RECT locked{};
        std::vector<uint32_t> out;
        // ASSERT macros work only in functions returning void, so a refused lock is recorded with
        // ADD_FAILURE and the caller gets an empty vector.
        if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
            ADD_FAILURE() << "lock failed";
            return out;
        }
        for (UINT y = 0; y < desc.Height; ++y) {
            // Rows start Pitch bytes apart, which may be more than 4 * Width; stepping by the
            // width would read padding as texels from the second row on.
            const auto* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
            for (UINT x = 0; x < desc.Width; ++x) {
                uint32_t v;
                // Copying the bytes avoids reading them through a pointer of another type.
                // Direct3D stores blue first, so on a little-endian machine the value comes out as
                // 0xAARRGGBB.
                std::memcpy(&v, row + 4 * x, 4);
                out.push_back(v);
            }
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return out;
    }

    // Draws the texture over the whole back buffer, texel for pixel.
    void drawFullScreen(IDirect3DBaseTexture9* texture)
    {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        // With depth testing off, the quad's z of 0.5 can't keep it from being drawn, whatever the
        // depth buffer holds.
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
        // Direct3D 9 puts pixel centres on whole coordinates, so the quad runs from -0.5 to 31.5
        // to cover pixels 0 to 31 exactly. Pixel 0 then samples u = 0.5 / 32, the middle of its
        // share of the texture; without the half-pixel shift the samples would fall on texel
        // edges.
        const float w = kWidth - 0.5f, h = kHeight - 0.5f;
        // Strip order: top left, top right, bottom left, bottom right. v grows downwards, so row 0
        // of the texture lands at the top of the window.
        const TexturedVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0},
                                     {w, -0.5f, 0.5f, 1, 1, 0},
                                     {-0.5f, h, 0.5f, 1, 0, 1},
                                     {w, h, 0.5f, 1, 1, 1}};
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TexturedVertex)),
                  D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
        // A bound stage keeps its texture alive, so it is emptied here and the caller's own
        // Release can be the last one.
        device_->SetTexture(0, nullptr);
    }

    // These start out null so that TearDown can tell what SetUp managed to create.
    HWND hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

TEST_F(TextureLayerTest, ManagedLevelsLockWithAPaddedPitchAndKeepTheirBytes)
{
    // Three texels make a row of 12 bytes, a width at which row padding becomes visible.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr),
              D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
    EXPECT_EQ(texture->GetLevelCount(), 1u);

    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_GT(locked.Pitch, 12);  // rows are padded beyond 3 x 4 bytes
    // The copy below still goes through locked, so the refused second lock must leave the pitch
    // and pointer of the first one as they were.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    const uint32_t pixels[6] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304,
                                0xF0E0D0C0};
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, pixels + 3 * y, 12);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // Unlocking is paired strictly with locking: once the level is free, another unlock is an
    // error rather than a no-op.
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(readLevel(texture), std::vector<uint32_t>(pixels, pixels + 6));

    // A sub-rectangle lock addresses its top-left texel.
    RECT rect{1, 1, 3, 2};
    // Right and bottom are exclusive, so the rectangle holds the two texels (1, 1) and (2, 1). Its
    // first one has index 1 * 3 + 1 = 4 in pixels, which is 0x01020304.
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    uint32_t v;
    std::memcpy(&v, locked.pBits, 4);
    EXPECT_EQ(v, 0x01020304u);
    v = 0xCAFEBABE;
    std::memcpy(locked.pBits, &v, 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // Reading the whole level again shows that the write through the sub-rectangle reached the
    // same texel, index 4, of the full picture.
    EXPECT_EQ(readLevel(texture)[4], 0xCAFEBABEu);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureLayerTest, CreationChecksFormatsPoolsAndUsage)
{
    struct Case {
        D3DFORMAT format;
        DWORD usage;
        D3DPOOL pool;
        HRESULT expected;
    };
    // The first eight rows must succeed, the last four must fail: an unknown format, a depth
    // format as a managed texture, and the managed pool combined with render target or dynamic
    // usage, which Direct3D allows only outside that pool.
    const Case cases[] = {
        {D3DFMT_L8, 0, D3DPOOL_MANAGED, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_R16F, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_A16B16G16R16F, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_R32F, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_A32B32G32R32F, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, D3D_OK},
        {D3DFMT_UNKNOWN, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {D3DFMT_D24X8, 0, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {D3DFMT_A8R8G8B8, D3DUSAGE_DYNAMIC, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        // Starting from a value that is not null proves that a failed creation writes null itself
        // instead of leaving the pointer alone.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(device_->CreateTexture(16, 8, 1, c.usage, c.format, c.pool, &texture, nullptr),
                  c.expected)
            << "format " << c.format;
        // A creation that succeeds against expectation also ends in the else branch, where its
        // pointer is reported as not null.
        if (c.expected == D3D_OK && texture)
            texture->Release();
        else
            EXPECT_EQ(texture, nullptr);
    }
    IDirect3DTexture9* texture = nullptr;
    // A zero width is refused even though format, pool and usage are all valid.
    EXPECT_EQ(device_->CreateTexture(0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr),
              D3DERR_INVALIDCALL);
    // Levels 0 makes the whole chain down to 1 x 1.
    ASSERT_EQ(device_->CreateTexture(16, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr),
              D3D_OK);
    // Each side halves until it reaches 1 and then stays there: 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x
    // 1, five levels. The last one therefore has index 4.
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(4, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    texture->Release();
}

TEST_F(TextureLayerTest, DynamicTexturesLockAndRenderTargetsDoNot)
{
    IDirect3DTexture9* dynamic = nullptr;
    ASSERT_EQ(device_->CreateTexture(704, 576, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // A row of 704 texels takes 2816 bytes, which may need no padding, so an equal pitch is
    // accepted here.
    EXPECT_GE(locked.Pitch, 704 * 4);
    // Whole rows are cleared, padding included, which is why the size is taken from the pitch and
    // not from the width.
    std::memset(locked.pBits, 0, size_t(locked.Pitch) * 576);
    ASSERT_EQ(dynamic->UnlockRect(0), D3D_OK);
    // ASSERT stops at the first wrong texel; otherwise a failure could be reported for each of the
    // 405504 texels. The unused top byte of X8R8G8B8 is compared too.
    for (uint32_t v : readLevel(dynamic))
        ASSERT_EQ(v, 0u);
    dynamic->Release();

    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    // This target was created without dynamic usage and sits in the default pool, so its level
    // can't be mapped for the processor.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    target->Release();
}

TEST_F(TextureLayerTest, DefaultPoolTexturesBlockResetUntilReleasedAndManagedOnesSurvive)
{
    // Filled before the device is lost, so that its texels can be compared after the reset.
    IDirect3DTexture9* managed = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed,
                                     nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    const uint32_t pixels[2] = {0xFF0000FF, 0x80FF0000};
    std::memcpy(locked.pBits, pixels, 8);
    managed->UnlockRect(0);

    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    // A stage binding alone does not hold the texture against a reset.
    device_->SetTexture(1, target);

    // After this call the first query must answer that the device is lost and the second that it
    // is ready to be reset.
    d3d9test::forceDeviceLoss(device_, 1);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The test still holds its own reference to the default pool target, and that alone makes
    // Reset fail. After the Release below the same call succeeds, although stage 1 has not been
    // cleared yet.
    EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
    target->Release();
    EXPECT_EQ(device_->Reset(&params_), D3D_OK);
    device_->SetTexture(1, nullptr);
    // The managed texture was neither released nor filled again, so the layer must have carried
    // its contents across the reset.
    EXPECT_EQ(readLevel(managed), std::vector<uint32_t>(pixels, pixels + 2));
    managed->Release();
}

TEST_F(TextureLayerTest, StageBindingKeepsTheTextureAndGetTextureAddsAReference)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr),
              D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    IDirect3DBaseTexture9* got = nullptr;
    ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
    EXPECT_EQ(got, texture);
    // The count left is 1, the reference from CreateTexture: the stage's hold on the texture does
    // not show in the returned number.
    EXPECT_EQ(got->Release(), 1u);
    EXPECT_EQ(texture->Release(), 0u);  // still bound: alive until the stage changes
    // The texture can still be fetched after its count reached 0, and GetTexture gives it a
    // counted reference again. That one has to be released as well, so that clearing the stage
    // ends the texture.
    ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
    EXPECT_EQ(got, texture);
    got->Release();
    EXPECT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    // Stages run from 0 to 7, so 8 is the first number out of range, and it is refused even for a
    // null texture.
    EXPECT_EQ(device_->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(TextureLayerTest, ImagesBecomeUprightTexturesWhateverTheirOrigin)
{
    // A 3 x 2 RGBA image: top row red, green, blue; bottom row white, black, half-grey.
    const uint8_t top[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128};
    const uint8_t bottom[12] = {255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 64};
    // DevIL's bytes run R, G, B, A while the texture is read as 0xAARRGGBB, so {0, 0, 255, 128}
    // becomes 0x800000FF and {128, 128, 128, 64} becomes 0x40808080. Colour is not multiplied by
    // alpha on the way.
    const std::vector<uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0x800000FF,
                                            0xFFFFFFFF, 0xFF000000, 0x40808080};
    // Both rounds describe the same picture, once stored top row first and once bottom row first,
    // so one expected result serves for both.
    for (ILenum origin : {IL_ORIGIN_UPPER_LEFT, IL_ORIGIN_LOWER_LEFT}) {
        ILuint image = ilGenImage();
        ilBindImage(image);
        uint8_t data[24];
        const bool bottomUp = origin == IL_ORIGIN_LOWER_LEFT;
        std::memcpy(data, bottomUp ? bottom : top, 12);
        std::memcpy(data + 12, bottomUp ? top : bottom, 12);
        ASSERT_TRUE(ilTexImage(3, 2, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, data));
        // This only labels the row order of the image; the bytes stay where ilTexImage put them.
        // It acts on the bound image, so it has to come before another one is bound.
        ilRegisterOrigin(origin);
        ILuint other = ilGenImage();
        ilBindImage(other);  // the caller's bound image

        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3D9CreateTextureFromImage(device_, image, &texture), D3D_OK);
        // DevIL works on one globally bound image. The conversion has to bind the one it reads,
        // and must put the caller's binding back afterwards.
        EXPECT_EQ(ILuint(ilGetInteger(IL_CUR_IMAGE)), other);
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(readLevel(texture), expected) << "origin " << origin;
        texture->Release();

        // The image itself is untouched.
        ilBindImage(image);
        // DevIL answers for the bound image, hence the binding just above. Format, origin and
        // bytes must all be unchanged, so neither the channel swap nor the flip may be left behind
        // in the source.
        EXPECT_EQ(ilGetInteger(IL_IMAGE_FORMAT), IL_RGBA);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_ORIGIN), int(origin));
        EXPECT_EQ(std::memcmp(ilGetData(), data, 24), 0);
        ilDeleteImage(image);
        ilDeleteImage(other);
    }
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    // Image name 0 is refused, and the output pointer is set to null as in a failed CreateTexture.
    EXPECT_EQ(D3D9CreateTextureFromImage(device_, 0, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(TextureLayerTest, TexturesDrawUprightAndRenderTargetsCanBeDrawnFrom)
{
    // 2 x 2 texels: red, green over blue, white; stretched over 32 x 32 pixels.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t row0[2] = {0xFFFF0000, 0xFF00FF00};
    const uint32_t row1[2] = {0xFF0000FF, 0xFFFFFFFF};
    std::memcpy(locked.pBits, row0, 8);
    // The second row starts one pitch further on, not 8 bytes after the first.
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + locked.Pitch, row1, 8);
    texture->UnlockRect(0);

    drawFullScreen(texture);
    d3d9test::Image image;
    ASSERT_TRUE(d3d9test::readBackBuffer(device_, image));
    // The picture is saved for viewing only when the variable is set; the checks below don't
    // depend on it.
    if (const char* dir = std::getenv("CORVEL_BINARY_DIR"))
        d3d9test::writePng(std::string(dir) + "/tests/d3d9_texture_quad.png", image);
    // Each texel covers 16 x 16 pixels, and the probes stay well away from the seams: pixel 4
    // samples at 4.5 / 32 = 0.14, in the first texel, and pixel 27 at 27.5 / 32 = 0.86, in the
    // second.
    EXPECT_EQ(image.pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(27, 4), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(4, 27), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(27, 27), 0xFFFFFFFFu);

    // Render into a target texture: clear it, paint its top half, then show it.
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    // GetRenderTarget and GetDepthStencilSurface each add a reference. Both surfaces are kept so
    // that the window's own pair can be put back afterwards, and are released once that is done.
    ASSERT_EQ(device_->GetRenderTarget(0, &backBuffer), D3D_OK);
    // Setting a render target also resets the viewport to its full size, so the first Clear below
    // reaches all 16 x 16 texels.
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    IDirect3DSurface9* autoDepth = nullptr;
    ASSERT_EQ(device_->GetDepthStencilSurface(&autoDepth), D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    // A depth surface of the target's own size stands in while the texture is being painted, since
    // the Clear below asks for depth as well.
    ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, 0,
                                                 TRUE, &depth, nullptr),
              D3D_OK);
    device_->SetDepthStencilSurface(depth);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FFFFu, 1.0f, 0);
    D3DRECT upper{0, 0, 16, 8};
    // Only rows 0 to 7 are painted over; rows 8 to 15 keep the colour of the first Clear.
    device_->Clear(1, &upper, D3DCLEAR_TARGET, 0xFFFF00FFu, 1.0f, 0);
    // The texture has to stop being the render target before it is drawn from, as it can't be
    // source and destination of one draw. This also brings the viewport back to the whole back
    // buffer.
    ASSERT_EQ(device_->SetRenderTarget(0, backBuffer), D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(autoDepth), D3D_OK);
    backBuffer->Release();
    autoDepth->Release();
    surface->Release();
    depth->Release();

    drawFullScreen(target);
    ASSERT_TRUE(d3d9test::readBackBuffer(device_, image));
    if (const char* dir = std::getenv("CORVEL_BINARY_DIR"))
        d3d9test::writePng(std::string(dir) + "/tests/d3d9_texture_target.png", image);
    // The 16 rows are doubled to 32, so pixel row 4 shows texel row 2 from the painted half and
    // pixel row 27 shows texel row 13 from the other one.
    EXPECT_EQ(image.pixel(16, 4), 0xFFFF00FFu);
    EXPECT_EQ(image.pixel(16, 27), 0xFF00FFFFu);
    target->Release();
    texture->Release();
}

// Stage 0 modulating a texture by the vertex colour draws through the
// device's GLSL program; a four-float coordinate set (q = 1) makes the same
// draw use fixed function.  Both must give the same pixels, stretched and
// filtered, blended, flat shaded and alpha tested.
TEST_F(TextureLayerTest, ModulatedTexturesDrawTheSameWithTheProgramAsWithFixedFunction)
{
    struct ProgramVertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    // Identical to ProgramVertex up to v, then r and q fill the set up to four floats. With r = 0
    // and q = 1 they leave the sampled position as it was, so the vertex layout alone decides the
    // path.
    struct FixedVertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v, r, q;
    };
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            // Alpha rises with x to 252, red with y to 224, green reaches 210, and none exceeds
            // 255, so no channel spills into its neighbour. Texel (7, 3) is 0xFC607840: 7 * 36 =
            // 252, 3 * 32 = 96, (7 ^ 3) * 30 = 120.
            const uint32_t texel = ((x * 36) << 24) | ((y * 32) << 16) | (((x ^ y) * 30) << 8) | 0x40u;
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, &texel, 4);
        }
    texture->UnlockRect(0);

    struct Case {
        const char* name;
        DWORD shade;
        bool alphaTest;
    };
    const Case cases[] = {{"gouraud", D3DSHADE_GOURAUD, false},
                          {"flat", D3DSHADE_FLAT, false},
                          {"alpha test", D3DSHADE_GOURAUD, true}};
    // The corners differ in colour and in alpha, so a difference in interpolation or in blending
    // would show up in the pixels.
    const D3DCOLOR colours[4] = {0xFFFFFFFFu, 0x80FF8040u, 0xC040C0FFu, 0x20FFFF00u};
    // A slightly skewed quad at fractional positions, so that texels don't line up with pixels and
    // filtering and edge coverage are compared too.
    const float corner[4][2] = {{2.5f, 1.5f}, {29.5f, 3.5f}, {1.5f, 30.5f}, {30.5f, 28.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d9test::Image images[2];
        // The index picks both the path and the slot for its picture: 0 for the program, 1 for
        // fixed function.
        for (int fixed = 0; fixed < 2; ++fixed) {
            // Everything is set again in each pass, leaving the vertex format as the only
            // difference between the two draws. The background is neither black nor white, so that
            // blending with it is visible.
            device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060u, 1.0f, 0);
            device_->SetRenderState(D3DRS_LIGHTING, FALSE);
            device_->SetRenderState(D3DRS_ZENABLE, FALSE);
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device_->SetRenderState(D3DRS_SHADEMODE, c.shade);
            device_->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest);
            device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            // Once the test is enabled, only pixels with an alpha above 0x30 (48) are kept. The
            // other two cases set the same function and reference, but with the test off they have
            // no effect.
            device_->SetRenderState(D3DRS_ALPHAREF, 0x30);
            d3d9_test_window::modulateStageZero(device_);
            device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            // The counter runs on across cases and passes, so only its growth over this one draw
            // says anything.
            const int programDraws = d3d9test::counters(device_).programDraws;
            ASSERT_EQ(device_->BeginScene(), D3D_OK);
            if (fixed) {
                device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE4(0));
                FixedVertex v[4];
                // Bit 0 of i gives u and bit 1 gives v: i = 2 yields (0, 1), the bottom left,
                // which matches the order of corner.
                for (int i = 0; i < 4; ++i)
                    v[i] = {corner[i][0], corner[i][1], 0.5f, 1, colours[i], float(i & 1), float(i >> 1), 0, 1};
                EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(FixedVertex)), D3D_OK);
            } else {
                device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                ProgramVertex v[4];
                for (int i = 0; i < 4; ++i)
                    v[i] = {corner[i][0], corner[i][1], 0.5f, 1, colours[i], float(i & 1), float(i >> 1)};
                EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ProgramVertex)), D3D_OK);
            }
            ASSERT_EQ(device_->EndScene(), D3D_OK);
            // Without this check the pictures would also agree if both draws had taken the same
            // path.
            EXPECT_EQ(d3d9test::counters(device_).programDraws - programDraws, fixed ? 0 : 1);
            device_->SetTexture(0, nullptr);
            ASSERT_TRUE(d3d9test::readBackBuffer(device_, images[fixed]));
        }
        ASSERT_EQ(images[0].rgba.size(), images[1].rgba.size());
        // The differences are counted and reported once, not as up to 1024 separate failures.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (images[0].pixel(x, y) != images[1].pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
        // The quad is there and shaded, not a flat fill.
        std::set<uint32_t> shades;
        // Two pictures that are wrong in the same way would pass the comparison, so the first one
        // also has to contain more than 20 distinct colours.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                shades.insert(images[0].pixel(x, y));
        EXPECT_GT(shades.size(), 20u);
    }
    texture->Release();
}

// A draw that blends by source alpha over a texture and vertex colours that
// are all opaque is made without blending, which gives the same pixels; any
// translucency the layer cannot rule out keeps blending on.
TEST_F(TextureLayerTest, BlendedDrawsOfOpaqueTexturesAndColoursSkipBlendingAndKeepTheirPixels)
{
    struct ColouredVertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    static constexpr uint32_t kTexel = 0xFF3366CCu;
    // Differs from kTexel in red, green and blue, so background mixed in by blending would alter
    // the pixel.
    static constexpr uint32_t kBackground = 0xFF204060u;
    // An 8 x 8 texture of kTexel, then `change` made to it.
    const auto makeTexture = [this](D3DFORMAT format, DWORD usage, D3DPOOL pool,
                                    const std::function<void(uint32_t*, int pitch)>& change) {
        IDirect3DTexture9* texture = nullptr;
        // The lambda returns a pointer, so ASSERT can't be used in it.
        EXPECT_EQ(device_->CreateTexture(8, 8, 1, usage, format, pool, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, &kTexel, 4);
        // The change is made while the level is still locked, and gets its pitch in texels, not in
        // bytes.
        if (change)
            change(static_cast<uint32_t*>(locked.pBits), locked.Pitch / 4);
        texture->UnlockRect(0);
        return texture;
    };
    // Texel (7, 7), the last of the level, keeps its colour and drops to alpha 0x80, so a check
    // that looked only at the first texels would miss it.
    const auto translucentCorner = [](uint32_t* texels, int pitch) { texels[7 * pitch + 7] = 0x803366CCu; };
    // A decoded 8 x 8 picture of kTexel with `channels` bytes of R, G, B (, A).
    const auto imageTexture = [this](ILenum format, int channels) {
        std::vector<uint8_t> data;
        for (int i = 0; i < 64; ++i)
            for (int b = 0; b < channels; ++b)
                data.push_back(uint8_t(b < 3 ? kTexel >> (16 - 8 * b) : 0xFF));
        const ILuint image = ilGenImage();
        ilBindImage(image);
        EXPECT_TRUE(ilTexImage(8, 8, 1, ILubyte(channels), format, IL_UNSIGNED_BYTE, data.data()));
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3D9CreateTextureFromImage(device_, image, &texture), D3D_OK);
        // The image can go at once, as the draw uses only the texture made from it.
        ilDeleteImage(image);
        return texture;
    };

    // The texture is given as a function so that each is created only when its case runs. opaque
    // states whether the draw must be counted as made without blending, and the defaults let a row
    // name only what it changes.
    struct Case {
        const char* name;
        std::function<IDirect3DTexture9*()> texture;
        bool opaque;
        D3DCOLOR corner = 0xFFFFFFFFu;  // the bottom-right vertex's colour
        DWORD destBlend = D3DBLEND_INVSRCALPHA;
        DWORD address = D3DTADDRESS_CLAMP;
    };
    // With source alpha 1, the factors source alpha and one minus source alpha reduce to the
    // source alone, and so does a target factor of zero. A target factor of one still adds the
    // background, so that row must keep blending. The border row is opaque in texels and vertices,
    // yet its border colour has alpha 0. The dynamic row keeps blending although its contents are
    // opaque.
    const Case cases[] = {
        {"opaque texels and colours", [&] { return makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr); }, true},
        {"source times one minus source is kept for a zero target factor",
         [&] { return makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr); }, true, 0xFFFFFFFFu, D3DBLEND_ZERO},
        {"X8R8G8B8 whatever its unused byte",
         [&] { return makeTexture(D3DFMT_X8R8G8B8, 0, D3DPOOL_MANAGED, translucentCorner); }, true},
        {"decoded RGBA picture, all opaque", [&] { return imageTexture(IL_RGBA, 4); }, true},
        {"decoded RGB picture", [&] { return imageTexture(IL_RGB, 3); }, true},
        {"one translucent texel", [&] { return makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, translucentCorner); }, false},
        {"one translucent vertex", [&] { return makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr); }, false,
         0x80FFFFFFu},
        {"adding to the target", [&] { return makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr); }, false,
         0xFFFFFFFFu, D3DBLEND_ONE},
        {"a translucent border", [&] { return makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr); }, false,
         0xFFFFFFFFu, D3DBLEND_INVSRCALPHA, D3DTADDRESS_BORDER},
        {"locked again and made translucent",
         [&] {
             IDirect3DTexture9* texture = makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr);
             D3DLOCKED_RECT locked{};
             const RECT corner{6, 6, 8, 8};
             EXPECT_EQ(texture->LockRect(0, &locked, &corner, 0), D3D_OK);
             // pBits points at texel (6, 6) of the locked corner, while translucentCorner counts
             // from the start of the level. Going back six rows and six texels makes its index 7 *
             // pitch + 7 land at (7, 7), one row and one texel inside the rectangle.
             translucentCorner(static_cast<uint32_t*>(locked.pBits) - (6 * locked.Pitch / 4 + 6), locked.Pitch / 4);
             texture->UnlockRect(0);
             return texture;
         },
         false},
        {"dynamic", [&] { return makeTexture(D3DFMT_A8R8G8B8, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, nullptr); }, false},
        {"level handed out as a surface",
         [&] {
             IDirect3DTexture9* texture = makeTexture(D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, nullptr);
             IDirect3DSurface9* level = nullptr;
             EXPECT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
             // The surface is released before the draw and nothing was written through it, yet the
             // case still expects blending: having handed the level out is enough.
             level->Release();
             return texture;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* texture = c.texture();
        ASSERT_NE(texture, nullptr);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        d3d9_test_window::modulateStageZero(device_);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, c.address);
        // Set for all cases, but it can be sampled only with border addressing.
        device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0x00000000u);
        device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
        const float w = kWidth - 0.5f, h = kHeight - 0.5f;
        // White vertices leave the texel unchanged when multiplied, so the expected colour is
        // kTexel itself. Only the last vertex varies with the case.
        const ColouredVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                     {w, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                                     {-0.5f, h, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                                     {w, h, 0.5f, 1, c.corner, 1, 1}};
        const int opaqueDraws = d3d9test::counters(device_).opaqueDraws;
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColouredVertex)), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
        // The pixels of an opaque draw are the same with or without blending, so only the counter
        // can show that it was skipped.
        EXPECT_EQ(d3d9test::counters(device_).opaqueDraws - opaqueDraws, c.opaque ? 1 : 0);
        device_->SetTexture(0, nullptr);
        d3d9test::Image image;
        ASSERT_TRUE(d3d9test::readBackBuffer(device_, image));
        // Only the cases marked opaque have one known colour for all pixels. Alpha is masked off,
        // leaving the comparison to the three colour channels.
        if (c.opaque) {
            // Exactly the texels, nothing of the background.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, kTexel & 0xFFFFFFu) << x << "," << y;
        }
        texture->Release();
    }
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// The memory tally counts every level by the kind of texture while it
// lives, a stage binding included, and buffers by their size.
TEST_F(TextureLayerTest, MemoryTallyFollowsTexturesAndBuffersByKind)
{
    // All later figures are compared with this starting point, so the test doesn't rely on a new
    // device reporting zero.
    const d3d9test::DeviceMemory empty = d3d9test::memory(device_);
    IDirect3DTexture9* managed = nullptr;
    IDirect3DTexture9* dynamic = nullptr;
    IDirect3DTexture9* target = nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
    // 64 x 32 with its full chain: 2048 + 512 + 128 + 32 + 8 + 2 + 1 texels.
    ASSERT_EQ(device_->CreateTexture(64, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_L8, D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                     nullptr),
              D3D_OK);
    ASSERT_EQ(device_->CreateVertexBuffer(96, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    const d3d9test::DeviceMemory all = d3d9test::memory(device_);
    // 2731 texels at 4 bytes each make 10924 bytes. The dynamic texture has 16 x 16 texels of one
    // byte and the target 8 x 8 of four, so both come to 256 but must appear under different
    // kinds.
    EXPECT_EQ(all.managedTextures - empty.managedTextures, 2731u * 4u);
    EXPECT_EQ(all.dynamicTextures - empty.dynamicTextures, 256u);
    EXPECT_EQ(all.renderTargets - empty.renderTargets, 256u);
    EXPECT_EQ(all.buffers - empty.buffers, 96u);
    // Bound before the test's reference is dropped, so that from then on the stage alone keeps the
    // texture alive.
    device_->SetTexture(0, managed);
    managed->Release();
    dynamic->Release();
    target->Release();
    buffer->Release();
    EXPECT_EQ(d3d9test::memory(device_).managedTextures, all.managedTextures) << "the stage still holds it";
    // Clearing the stage ends the managed texture, and only now may its bytes leave the tally. The
    // other three had no holder but the test and went with their Release.
    device_->SetTexture(0, nullptr);
    const d3d9test::DeviceMemory none = d3d9test::memory(device_);
    EXPECT_EQ(none.managedTextures, empty.managedTextures);
    EXPECT_EQ(none.dynamicTextures, empty.dynamicTextures);
    EXPECT_EQ(none.renderTargets, empty.renderTargets);
    EXPECT_EQ(none.buffers, empty.buffers);
}

}  // namespace
