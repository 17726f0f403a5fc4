#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "d3d9_test_window.h"

// Small draws of untransformed positions have their vertices moved by world
// x view in the device rather than by GL; a textured one that lands texel for
// pixel samples the nearest texel.  Both must draw what GL's own transform
// and linear filtering draw.

namespace {

using d3d9_test_window::openTestWindow;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kBackground = 0xFF203040u;

struct ColourVertex {
    float x, y, z;
    D3DCOLOR colour;
};

struct SpriteVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

struct ScreenSpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

D3DMATRIX identity()
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// Scale, then turn by `degrees` (clockwise on screen), then move.
D3DMATRIX placement(float sx, float sy, float degrees, float tx, float ty)
{
    const float a = degrees * 3.14159265f / 180.0f;
    D3DMATRIX m = identity();
    m.m[0][0] = sx * std::cos(a);
    m.m[0][1] = sx * std::sin(a);
    m.m[1][0] = -sy * std::sin(a);
    m.m[1][1] = sy * std::cos(a);
    m.m[3][0] = tx;
    m.m[3][1] = ty;
    return m;
}

int differingPixels(const d3d9test::Image& a, const d3d9test::Image& b)
{
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    return differing;
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd_ = openTestWindow(L"D3D9_TRANSFORM_TEST_CLASS", L"transform test", kWidth, kHeight);
        ASSERT_NE(hwnd_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        device_ = d3d9_test_window::createPixelDevice(d3d_, hwnd_, kWidth, kHeight, params_);
        ASSERT_NE(device_, nullptr);
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    }

    void TearDown() override { d3d9_test_window::closeTestDevice(device_, d3d_, hwnd_, "everything given back"); }

    void begin()
    {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
    }

    d3d9test::Image end()
    {
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(device_, image));
        return image;
    }

    int moved() const { return d3d9test::counters(device_).movedDraws; }
    int nearest() const { return d3d9test::counters(device_).nearestDraws; }

    HWND hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

}  // namespace

// One shaded quad drawn three ways: four vertices from memory and four
// indexed from buffers as a strip (both moved here), and as a list padded
// with empty triangles past what is moved here (transformed by GL).  Each
// placement, and a view on top, gives one picture.
TEST_F(TransformTest, SmallDrawsMovedHereDrawWhatGlTransformsDraw)
{
    const ColourVertex corners[4] = {{-8, -6, 0.25f, 0xFFFF0000u},
                                     {8, -6, 0.25f, 0xFF00FF00u},
                                     {-8, 6, 0.25f, 0xFF0000FFu},
                                     {8, 6, 0.25f, 0xFFFFFFFFu}};
    std::vector<ColourVertex> padded = {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]};
    while (padded.size() < 150)
        padded.push_back(corners[0]);

    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(sizeof(corners), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, corners, sizeof(corners));
    vb->Unlock();
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(8, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
              D3D_OK);
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    const uint16_t strip[4] = {0, 1, 2, 3};
    std::memcpy(data, strip, sizeof(strip));
    ib->Unlock();

    struct Case {
        const char* name;
        D3DMATRIX world;
        D3DMATRIX view;
    };
    const Case cases[] = {
        {"moved", placement(1, 1, 0, 20, 15), identity()},
        {"scaled and mirrored", placement(-1.5f, 2, 0, 30, 24), identity()},
        {"turned", placement(1.2f, 0.8f, 33, 31, 23), identity()},
        {"with a view", placement(1, 1, 20, 10, 10), placement(1.25f, 1.25f, -10, 12, 6)},
    };
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_->SetTransform(D3DTS_WORLD, &c.world);
        device_->SetTransform(D3DTS_VIEW, &c.view);
        d3d9test::Image images[3];
        for (int way = 0; way < 3; ++way) {
            const int before = moved();
            begin();
            if (way == 0) {
                EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(ColourVertex)), D3D_OK);
            } else if (way == 1) {
                device_->SetStreamSource(0, vb, 0, sizeof(ColourVertex));
                device_->SetIndices(ib);
                EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2), D3D_OK);
            } else {
                EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(padded.size() / 3), padded.data(),
                                                   sizeof(ColourVertex)),
                          D3D_OK);
            }
            images[way] = end();
            EXPECT_EQ(moved() - before, way == 2 ? 0 : 1) << "way " << way;
        }
        d3d9test::writePng(std::string("d3d9_transform_") + std::to_string(&c - cases) + ".png", images[2]);
        EXPECT_EQ(differingPixels(images[0], images[2]), 0);
        EXPECT_EQ(differingPixels(images[1], images[2]), 0);
        // The quad is there, shaded, and off the corner pixel.
        EXPECT_EQ(images[2].pixel(0, 0), kBackground);
        int covered = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                covered += images[2].pixel(x, y) != kBackground;
        EXPECT_GT(covered, 150);
    }
    // A moved draw after the GL one, and the GL one after it, each under
    // its own modelview: the second frame repeats the first.
    const D3DMATRIX world = placement(1, 1, 0, 20, 15);
    const D3DMATRIX view = identity();
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetTransform(D3DTS_VIEW, &view);
    d3d9test::Image twice[2];
    for (auto& image : twice) {
        begin();
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(padded.size() / 3), padded.data(), sizeof(ColourVertex));
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(ColourVertex));
        image = end();
    }
    EXPECT_EQ(differingPixels(twice[0], twice[1]), 0);
    EXPECT_NE(twice[0].pixel(20, 15), kBackground);
    vb->Release();
    ib->Release();
}

// A linearly filtered sprite whose texels fall one to a pixel samples the
// nearest texel and draws the very pixels the same sprite gives in screen
// positions (which GL filters linearly); a scaled, shifted or turned one
// keeps linear filtering.
TEST_F(TransformTest, ASpriteDrawnTexelForPixelSamplesNearestWithTheSamePixels)
{
    constexpr int kSize = 8;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const uint32_t texel = 0xFF000000u | ((x * 31) << 16) | ((y * 29) << 8) | ((x ^ y) * 33);
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, &texel, 4);
        }
    texture->UnlockRect(0);
    device_->SetTexture(0, texture);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d3d9_test_window::modulateStageZero(device_);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    struct Case {
        const char* name;
        float scale;    // screen pixels per texel
        float shift;    // of the pixel grid, in pixels
        bool mirrored;  // u runs right to left
        float degrees;
        bool nearest;
    };
    const Case cases[] = {
        {"texel for pixel", 1, 0, false, 0, true},
        {"mirrored", 1, 0, true, 0, true},
        {"scaled", 2, 0, false, 0, false},
        {"half a pixel off", 1, 0.5f, false, 0, false},
        {"turned", 1, 0, false, 90, false},
    };
    const D3DCOLOR colour = 0xE0FFFFFFu;  // translucent: the sprite blends
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float side = kSize * c.scale;
        const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
        // Centred on its own origin, placed by the world at pixel (20, 12).
        const float h = side / 2;
        const SpriteVertex sprite[4] = {{-h, -h, 0.5f, colour, u0, 0},
                                        {h, -h, 0.5f, colour, u1, 0},
                                        {-h, h, 0.5f, colour, u0, 1},
                                        {h, h, 0.5f, colour, u1, 1}};
        const D3DMATRIX world = placement(1, 1, c.degrees, 20 + h - 0.5f + c.shift, 12 + h - 0.5f);
        device_->SetTransform(D3DTS_WORLD, &world);

        const int movedBefore = moved(), nearestBefore = nearest();
        begin();
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, sprite, sizeof(SpriteVertex)), D3D_OK);
        const d3d9test::Image drawn = end();
        EXPECT_EQ(moved() - movedBefore, 1);
        EXPECT_EQ(nearest() - nearestBefore, c.nearest ? 1 : 0);

        // The same corners as screen positions: not moved, filtered by GL.
        ScreenSpriteVertex screen[4];
        for (int i = 0; i < 4; ++i) {
            const float x = sprite[i].x, y = sprite[i].y;
            screen[i] = {x * world.m[0][0] + y * world.m[1][0] + world.m[3][0],
                         x * world.m[0][1] + y * world.m[1][1] + world.m[3][1],
                         0.5f,
                         1.0f,
                         colour,
                         sprite[i].u,
                         sprite[i].v};
        }
        begin();
        device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, screen, sizeof(ScreenSpriteVertex)), D3D_OK);
        const d3d9test::Image reference = end();
        EXPECT_EQ(nearest() - nearestBefore, c.nearest ? 1 : 0);
        EXPECT_EQ(differingPixels(drawn, reference), 0);
        EXPECT_NE(drawn.pixel(21, 13), kBackground);
    }
    // Texel for pixel: each pixel is its texel blended over the background.
    const auto blend = [](uint32_t texel, int shift) {
        const uint32_t t = (texel >> shift) & 0xFF, b = (kBackground >> shift) & 0xFF;
        return (t * 0xE0 + b * (255 - 0xE0) + 127) / 255;
    };
    const D3DMATRIX world = placement(1, 1, 0, 20 - 0.5f, 12 - 0.5f);
    device_->SetTransform(D3DTS_WORLD, &world);
    const SpriteVertex sprite[4] = {{0, 0, 0.5f, colour, 0, 0},
                                    {kSize, 0, 0.5f, colour, 1, 0},
                                    {0, kSize, 0.5f, colour, 0, 1},
                                    {kSize, kSize, 0.5f, colour, 1, 1}};
    begin();
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, sprite, sizeof(SpriteVertex));
    const d3d9test::Image drawn = end();
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const uint32_t texel = ((x * 31) << 16) | ((y * 29) << 8) | ((x ^ y) * 33);
            const uint32_t pixel = drawn.pixel(int(20 + x), int(12 + y));
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(double((pixel >> shift) & 0xFF), double(blend(texel, shift)), 1.0)
                    << "texel " << x << "," << y;
        }
    device_->SetTexture(0, nullptr);
    texture->Release();
}
