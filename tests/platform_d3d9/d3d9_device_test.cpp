#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "d3d9_test_window.h"

namespace {

using d3d9_test_window::openTestWindow;
using d3d9_test_window::pixelProjection;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

struct ColourVertex {
    float x, y, z;
    D3DCOLOR colour;
};

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

class DeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        hwnd_ = openTestWindow(L"D3D9_TEST_CLASS", L"device test", kWidth, kHeight);
        ASSERT_NE(hwnd_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        params_ = windowedParams(kWidth, kHeight);
        ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd_,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &params_, &device_),
                  D3D_OK);
        ASSERT_NE(device_, nullptr);
    }

    void TearDown() override
    {
        d3d9_test_window::closeTestDevice(device_, d3d_, hwnd_);
        d3d9test::setOcclusionQueriesSupported(true);
        d3d9test::setQueriesNeverReady(false);
    }

    D3DPRESENT_PARAMETERS windowedParams(UINT w, UINT h)
    {
        return d3d9_test_window::windowedParams(hwnd_, w, h);
    }

    d3d9test::Image backBuffer()
    {
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(device_, image));
        return image;
    }

    void drawUnlit()
    {
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    }

    void quad(float x1, float y1, float x2, float y2, float z, D3DCOLOR c)
    {
        const ColourVertex v[4] = {{x1, y1, z, c}, {x2, y1, z, c}, {x1, y2, z, c}, {x2, y2, z, c}};
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColourVertex)), D3D_OK);
    }

    HWND hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

TEST_F(DeviceTest, CreationFillsTheParametersAndInstallsDefaultStates)
{
    EXPECT_EQ(params_.BackBufferFormat, D3DFMT_X8R8G8B8);
    const std::pair<D3DRENDERSTATETYPE, DWORD> defaults[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},         {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_CULLMODE, D3DCULL_CCW},       {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_ALPHABLENDENABLE, FALSE},     {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_LIGHTING, TRUE},              {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
        {D3DRS_COLORWRITEENABLE, 0xF},       {D3DRS_FILLMODE, D3DFILL_SOLID},
    };
    for (const auto& [state, value] : defaults) {
        DWORD v = 0;
        EXPECT_EQ(device_->GetRenderState(state, &v), D3D_OK);
        EXPECT_EQ(v, value) << "render state " << state;
    }
    DWORD v = 0;
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, D3DTOP_MODULATE);
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, D3DTOP_DISABLE);
    device_->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 3u);
    device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, D3DTADDRESS_WRAP);
    device_->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(v, D3DTEXF_POINT);
    D3DVIEWPORT9 vp{};
    device_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 64u);
    EXPECT_EQ(vp.Height, 48u);
    EXPECT_EQ(vp.MaxZ, 1.0f);
}

TEST_F(DeviceTest, ClearsTheWholeTargetOrRectanglesClippedToTheViewport)
{
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kRed, 1.0f, 0), D3D_OK);
    d3d9test::Image image = backBuffer();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_EQ(image.pixel(0, 0), kRed);
    EXPECT_EQ(image.pixel(63, 47), kRed);

    // A viewport in the middle; a rectangle reaching beyond it is cut.
    D3DVIEWPORT9 vp{10, 5, 20, 10, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    const D3DRECT rect{0, 0, 15, 64};
    EXPECT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    image = backBuffer();
    EXPECT_EQ(image.pixel(9, 5), kRed);
    EXPECT_EQ(image.pixel(10, 5), kBlue);   // top-left corner of the viewport: row 0 is the top
    EXPECT_EQ(image.pixel(14, 14), kBlue);
    EXPECT_EQ(image.pixel(15, 14), kRed);
    EXPECT_EQ(image.pixel(14, 15), kRed);
    EXPECT_EQ(image.pixel(10, 4), kRed);

    // Without rectangles only the viewport is cleared.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
    image = backBuffer();
    EXPECT_EQ(image.pixel(29, 14), kGreen);
    EXPECT_EQ(image.pixel(30, 14), kRed);

    // The D24X8 depth buffer has no stencil to clear; a viewport outside the target is refused.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    D3DVIEWPORT9 outside{60, 0, 10, 10, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
}

// A clear of rectangles (the letterbox's bars) clips nothing drawn after it:
// a quad over the whole viewport shows in all of it, also where no clear
// went and with no other clear in between.
TEST_F(DeviceTest, DrawingAfterAClearOfRectanglesIsNotClippedToThem)
{
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    const D3DRECT bars[2] = {{0, 0, 8, kHeight}, {56, 0, kWidth, kHeight}};
    for (const D3DRECT& bar : bars)
        ASSERT_EQ(device_->Clear(1, &bar, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    D3DVIEWPORT9 picture{8, 0, 48, kHeight, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&picture), D3D_OK);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(48, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    quad(-0.5f, -0.5f, 48 - 0.5f, kHeight - 0.5f, 0.5f, kRed);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    const d3d9test::Image image = backBuffer();
    EXPECT_EQ(image.pixel(8, 0), kRed);
    EXPECT_EQ(image.pixel(30, kHeight / 2), kRed);
    EXPECT_EQ(image.pixel(55, kHeight - 1), kRed);
    EXPECT_EQ(image.pixel(7, 10), kBlue);
    EXPECT_EQ(image.pixel(56, 10), kBlue);
}

TEST_F(DeviceTest, QuadsShiftedByHalfAPixelCoverExactlyTheirPixels)
{
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // Pixels x 2..5, y 3..6, with the engine's texel offset subtracted.
    quad(2 - 0.5f, 3 - 0.5f, 6 - 0.5f, 7 - 0.5f, 0.5f, kRed);
    // Pre-transformed vertices use the same convention: pixels x 10..12, y 20..21.
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    const ScreenVertex s[4] = {{9.5f, 19.5f, 0.5f, 1.0f, kGreen},
                               {12.5f, 19.5f, 0.5f, 1.0f, kGreen},
                               {9.5f, 21.5f, 0.5f, 1.0f, kGreen},
                               {12.5f, 21.5f, 0.5f, 1.0f, kGreen}};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, s, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);

    const d3d9test::Image image = backBuffer();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t expected = kBlack;
            if (x >= 2 && x <= 5 && y >= 3 && y <= 6)
                expected = kRed;
            if (x >= 10 && x <= 12 && y >= 20 && y <= 21)
                expected = kGreen;
            ASSERT_EQ(image.pixel(x, y), expected) << "pixel " << x << "," << y;
        }
}

TEST_F(DeviceTest, DepthRunsFromZeroToOneAndCullingFollowsTheScreenWinding)
{
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->BeginScene();
    quad(-0.5f, -0.5f, 16 - 0.5f, 16 - 0.5f, 0.25f, kGreen);   // near
    quad(-0.5f, -0.5f, 32 - 0.5f, 16 - 0.5f, 0.75f, kRed);     // farther: hidden where green is
    quad(-0.5f, 20 - 0.5f, 16 - 0.5f, 30 - 0.5f, 1.5f, kBlue);  // beyond the far plane: clipped
    quad(20 - 0.5f, 20 - 0.5f, 30 - 0.5f, 30 - 0.5f, 0.0f, kBlue);  // on the near plane: drawn

    // Clockwise on screen is drawn, counter-clockwise culled (D3DCULL_CCW).
    const ColourVertex cw[3] = {{40, 0, 0.5f, kGreen}, {60, 0, 0.5f, kGreen}, {40, 20, 0.5f, kGreen}};
    const ColourVertex ccw[3] = {{40, 25, 0.5f, kRed}, {40, 45, 0.5f, kRed}, {60, 25, 0.5f, kRed}};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ColourVertex));
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ColourVertex));
    device_->EndScene();

    const d3d9test::Image image = backBuffer();
    EXPECT_EQ(image.pixel(8, 8), kGreen);
    EXPECT_EQ(image.pixel(24, 8), kRed);
    EXPECT_EQ(image.pixel(8, 25), kBlack);
    EXPECT_EQ(image.pixel(25, 25), kBlue);
    EXPECT_EQ(image.pixel(42, 2), kGreen);
    EXPECT_EQ(image.pixel(42, 27), kBlack);
}

// A depth clear to the value the whole surface already holds is left out of
// GL; anything that may have written depth since makes the next one real.
TEST_F(DeviceTest, DepthClearsToTheValueHeldAreLeftOutWithoutChangingWhatDraws)
{
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    const auto depthClears = [&] { return d3d9test::counters(device_).depthClears; };
    const auto clearDepth = [&](float z, const D3DRECT* rect = nullptr) {
        EXPECT_EQ(device_->Clear(rect ? 1 : 0, rect, D3DCLEAR_ZBUFFER, 0, z, 0), D3D_OK);
    };
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    int made = depthClears();
    EXPECT_EQ(made, 1);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    clearDepth(1.0f);
    EXPECT_EQ(depthClears(), made) << "nothing wrote depth";
    EXPECT_EQ(d3d9test::counters(device_).clears, 3);

    // Depth tested without writing keeps the surface as it was.
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    quad(-0.5f, -0.5f, 16 - 0.5f, 16 - 0.5f, 0.25f, kRed);
    clearDepth(1.0f);
    EXPECT_EQ(depthClears(), made);

    // A draw writing depth: the next clear is made, so a farther quad shows.
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    quad(-0.5f, -0.5f, 16 - 0.5f, 16 - 0.5f, 0.25f, kGreen);
    clearDepth(1.0f);
    EXPECT_EQ(depthClears(), ++made);
    quad(-0.5f, -0.5f, 32 - 0.5f, 16 - 0.5f, 0.75f, kBlue);

    // Another value, and a part of the surface, clear for real; after a
    // partial clear the whole is unknown again.
    clearDepth(0.5f);
    EXPECT_EQ(depthClears(), ++made);
    const D3DRECT corner{0, 20, 8, 28};
    clearDepth(0.5f, &corner);
    EXPECT_EQ(depthClears(), made) << "the part already holds 0.5";
    clearDepth(0.1f, &corner);
    EXPECT_EQ(depthClears(), ++made);
    clearDepth(0.5f);
    EXPECT_EQ(depthClears(), ++made);
    quad(-0.5f, 20 - 0.5f, 16 - 0.5f, 28 - 0.5f, 0.3f, kRed);  // nearer than 0.5 everywhere
    device_->EndScene();

    const d3d9test::Image image = backBuffer();
    EXPECT_EQ(image.pixel(8, 8), kBlue);
    EXPECT_EQ(image.pixel(4, 24), kRed);
    EXPECT_EQ(image.pixel(12, 24), kRed);

    // Presenting keeps what the surface holds; a reset makes a new one.
    clearDepth(0.5f);
    EXPECT_EQ(depthClears(), ++made) << "the red quad wrote depth";
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    clearDepth(0.5f);
    EXPECT_EQ(depthClears(), made);
    ASSERT_EQ(device_->Reset(&params_), D3D_OK);
    clearDepth(0.5f);
    EXPECT_EQ(depthClears(), ++made);
}

TEST_F(DeviceTest, LitVerticesWithoutLightsAreBlack)
{
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlue, 1.0f, 0);
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->BeginScene();
    quad(-0.5f, -0.5f, 8 - 0.5f, 8 - 0.5f, 0.5f, kRed);
    device_->EndScene();
    EXPECT_EQ(backBuffer().pixel(3, 3), kBlack);
}

TEST_F(DeviceTest, LossThenResetRestoresTheDeviceOnlyOnceEverythingIsReleased)
{
    d3d9test::forceDeviceLoss(device_, 2);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Reset(&params_), D3DERR_DEVICELOST);  // not yet resettable
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // A held back buffer, an extra depth surface or a query keep Reset from succeeding.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, 0,
                                                 TRUE, &depth, nullptr),
              D3D_OK);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
    EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
    back->Release();
    EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
    depth->Release();
    EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
    query->Release();
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // A forced failure, then a reset to another size that sets the default states again.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    d3d9test::failResets(device_, 1);
    EXPECT_EQ(device_->Reset(&params_), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS bigger = windowedParams(80, 60);
    EXPECT_EQ(device_->Reset(&bigger), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    DWORD lighting = 0;
    device_->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, TRUE);
    EXPECT_EQ(d3d9test::counters(device_).resets, 1);

    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const d3d9test::Image image = backBuffer();
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.pixel(79, 59), kGreen);
}

TEST_F(DeviceTest, DepthSurfacesAndTargetsBindAndResetTheViewport)
{
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    depth->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D24X8);

    D3DVIEWPORT9 vp{1, 1, 10, 10, 0.0f, 1.0f};
    device_->SetViewport(&vp);
    EXPECT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
    device_->GetViewport(&vp);
    EXPECT_EQ(vp.X, 0u);
    EXPECT_EQ(vp.Width, 64u);
    EXPECT_EQ(device_->SetRenderTarget(0, depth), D3DERR_INVALIDCALL);

    // Without a depth surface the depth buffer cannot be cleared.
    EXPECT_EQ(device_->SetDepthStencilSurface(nullptr), D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetDepthStencilSurface(depth), D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    back->Release();
    depth->Release();
}

TEST_F(DeviceTest, OcclusionQueryCountsSamplesOfTheFrame)
{
    ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3D_OK);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    query->Issue(D3DISSUE_BEGIN);
    device_->BeginScene();
    quad(-0.5f, -0.5f, 10 - 0.5f, 10 - 0.5f, 0.5f, kRed);
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    query->Issue(D3DISSUE_END);
    DWORD samples = 0;
    HRESULT hr = S_FALSE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (hr == S_FALSE && std::chrono::steady_clock::now() < deadline)
        hr = query->GetData(&samples, sizeof(samples), D3DGETDATA_FLUSH);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(samples, 100u);

    // The hook that keeps a query from ever finishing.
    d3d9test::setQueriesNeverReady(true);
    query->Issue(D3DISSUE_BEGIN);
    query->Issue(D3DISSUE_END);
    EXPECT_EQ(query->GetData(&samples, sizeof(samples), D3DGETDATA_FLUSH), S_FALSE);
    query->Release();

    d3d9test::setOcclusionQueriesSupported(false);
    EXPECT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3DERR_NOTAVAILABLE);
}

// An event query has only an end; it is done once the GPU has finished what
// came before it.
TEST_F(DeviceTest, EventQueryIsDoneOnceTheFrameBeforeItIs)
{
    ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3D_OK);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
    EXPECT_EQ(query->GetType(), D3DQUERYTYPE_EVENT);
    EXPECT_EQ(query->Issue(D3DISSUE_BEGIN), D3DERR_INVALIDCALL);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device_->BeginScene();
    quad(-0.5f, -0.5f, 10 - 0.5f, 10 - 0.5f, 0.5f, kRed);
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    BOOL done = FALSE;
    EXPECT_EQ(query->GetData(&done, 1, D3DGETDATA_FLUSH), D3DERR_INVALIDCALL);
    HRESULT hr = S_FALSE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (hr == S_FALSE && std::chrono::steady_clock::now() < deadline)
        hr = query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(done, TRUE);
    EXPECT_EQ(query->GetData(nullptr, 0, 0), S_OK) << "stays done";

    d3d9test::setQueriesNeverReady(true);
    query->Issue(D3DISSUE_END);
    EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_FALSE);
    query->Release();
    d3d9test::setOcclusionQueriesSupported(false);
    EXPECT_EQ(device_->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3DERR_NOTAVAILABLE);
}

// A query open across a Present counts the draws of both frames, and its
// result comes without waiting longer than the frames take.
TEST_F(DeviceTest, OcclusionQueryOpenAcrossPresentsCountsEveryDraw)
{
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(device_->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    query->Issue(D3DISSUE_BEGIN);
    for (int frame = 0; frame < 2; ++frame) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        device_->BeginScene();
        if (frame == 0)
            quad(-0.5f, -0.5f, 10 - 0.5f, 10 - 0.5f, 0.5f, kRed);  // 100 pixels
        else
            quad(-0.5f, -0.5f, 5 - 0.5f, 4 - 0.5f, 0.5f, kRed);  // 20 pixels
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
    query->Issue(D3DISSUE_END);
    DWORD samples = 0;
    HRESULT hr = S_FALSE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (hr == S_FALSE && std::chrono::steady_clock::now() < deadline)
        hr = query->GetData(&samples, sizeof(samples), D3DGETDATA_FLUSH);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(samples, 120u);

    // Begun again, it forgets the earlier parts.
    query->Issue(D3DISSUE_BEGIN);
    device_->BeginScene();
    quad(-0.5f, -0.5f, 2 - 0.5f, 3 - 0.5f, 0.5f, kRed);
    device_->EndScene();
    query->Issue(D3DISSUE_END);
    hr = S_FALSE;
    while (hr == S_FALSE && std::chrono::steady_clock::now() < deadline)
        hr = query->GetData(&samples, sizeof(samples), D3DGETDATA_FLUSH);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(samples, 6u);
    query->Release();
}

// The back buffer keeps what was drawn when a frame switches to a depth
// surface of its own and back, before and after the Present.
TEST_F(DeviceTest, BackBufferKeepsItsPictureAcrossDepthSurfaceSwitches)
{
    IDirect3DSurface9* autoDepth = nullptr;
    IDirect3DSurface9* ownDepth = nullptr;
    ASSERT_EQ(device_->GetDepthStencilSurface(&autoDepth), D3D_OK);
    ASSERT_EQ(device_->CreateDepthStencilSurface(kWidth, kHeight, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0,
                                                 FALSE, &ownDepth, nullptr),
              D3D_OK);
    drawUnlit();
    D3DMATRIX proj = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device_->BeginScene();
    quad(-0.5f, -0.5f, 10 - 0.5f, 10 - 0.5f, 0.5f, kRed);
    device_->SetDepthStencilSurface(ownDepth);
    device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    quad(20 - 0.5f, 0 - 0.5f, 30 - 0.5f, 10 - 0.5f, 0.5f, kGreen);
    device_->SetDepthStencilSurface(autoDepth);
    quad(40 - 0.5f, 0 - 0.5f, 50 - 0.5f, 10 - 0.5f, 0.5f, kBlue);
    device_->EndScene();
    for (int pass = 0; pass < 2; ++pass) {
        const d3d9test::Image image = backBuffer();
        EXPECT_EQ(image.pixel(5, 5), kRed) << pass;
        EXPECT_EQ(image.pixel(25, 5), kGreen) << pass;
        EXPECT_EQ(image.pixel(45, 5), kBlue) << pass;
        EXPECT_EQ(image.pixel(5, 20), kBlack) << pass;
        EXPECT_EQ(image.pixel(45, 47), kBlack) << pass;
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
    autoDepth->Release();
    ownDepth->Release();
}

TEST_F(DeviceTest, SceneBracketsAreChecked)
{
    const ColourVertex v[3] = {};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ColourVertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
}

// A virtual X server has no retrace for the swap to wait for: the device
// keeps to the display's refresh rate itself, unless told to present at once.
TEST_F(DeviceTest, PresentsKeepToTheRefreshRateUnlessImmediate)
{
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    const double period = 1.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : 60);
    // The time from each present's return to the next one's.
    const auto gaps = [&](int count) {
        std::vector<double> out;
        auto last = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
            const auto now = std::chrono::steady_clock::now();
            out.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        // The first gap runs from before the first present, not from a swap.
        out.erase(out.begin());
        return out;
    };
    const auto shortest = [](const std::vector<double>& g) { return *std::min_element(g.begin(), g.end()); };
    const auto total = [](const std::vector<double>& g) { return std::accumulate(g.begin(), g.end(), 0.0); };
    // A paced present waits for the rest of a period after the last swap
    // (less the 2 ms left for a driver that waits itself): 13 of them span
    // at least 12 such waits, a lower bound only, since a busy machine can
    // make any run longer.  A present at once waits for nothing: among 30
    // swaps of a small window (a few milliseconds each) some gap is far
    // shorter than a period, on a busy machine too, where a paced one never
    // is.  Each way is checked on its own.
    gaps(5);  // a new window's first swaps are slow whatever the pacing
    const std::vector<double> paced = gaps(14);
    EXPECT_GE(total(paced), 12 * (period - 0.002)) << "paced presents did not keep to the period";

    d3d9test::setPresentsUnpaced(true);
    const double unpaced = shortest(gaps(30));
    d3d9test::setPresentsUnpaced(false);
    EXPECT_LT(unpaced, (period - 0.002) / 2) << "an unpaced present waited";

    params_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(device_->Reset(&params_), D3D_OK);
    gaps(5);
    const double immediate = shortest(gaps(30));
    EXPECT_LT(immediate, (period - 0.002) / 2) << "an immediate present waited";
}

TEST(Direct3DObject, ScriptedAdaptersAndCreationFailures)
{
    d3d9test::ScriptedAdapter a;
    a.description = "Scripted adapter";
    a.modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}};
    a.desktop = {800, 600, 60, D3DFMT_X8R8G8B8};
    d3d9test::setScriptedAdapters({a, a});
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    d3d9test::clearScriptedAdapters();
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 2u);
    D3DADAPTER_IDENTIFIER9 id{};
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &id), D3D_OK);
    EXPECT_STREQ(id.Description, "Scripted adapter");
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 2u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
    D3DDISPLAYMODE m{};
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 1, &m), D3D_OK);
    EXPECT_EQ(m.Width, 640u);
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterIdentifier(2, 0, &id), D3DERR_INVALIDCALL);

    // No window: creation fails; the failure hook fails even a valid creation.
    D3DPRESENT_PARAMETERS p{};
    p.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                &device),
              D3DERR_INVALIDCALL);
    d3d9test::failDeviceCreations(1);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                &device),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    d3d->Release();
}

TEST(Direct3DObject, RealDisplayListsThirtyTwoBitModesAndTheDesktop)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    ASSERT_GE(d3d->GetAdapterCount(), 1u);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_GT(desktop.Width, 0u);
    bool found = false;
    for (UINT i = 0; i < d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8); ++i) {
        D3DDISPLAYMODE m{};
        ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &m), D3D_OK);
        found = found || (m.Width == desktop.Width && m.Height == desktop.Height);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    d3d->Release();
}

}  // namespace
