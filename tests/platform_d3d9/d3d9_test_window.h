#pragma once

// What the device tests share: a plain window to draw into, windowed present
// parameters for it, the pixel projection their vertices are placed with, a
// device made that way and the modulating stage 0 most draws use.

#include <gtest/gtest.h>

#include "platform/d3d9/d3d9.h"

namespace d3d9_test_window {

inline LRESULT testWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A visible captioned window of the given client size; the class is
// registered once per process, later registrations fail harmlessly.
inline HWND openTestWindow(const wchar_t* className, const wchar_t* title, int width, int height)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = testWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, title, WS_CAPTION | WS_VISIBLE, 10, 10, width, height,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

// A windowed back buffer of w x h with a D24X8 depth buffer.
inline D3DPRESENT_PARAMETERS windowedParams(HWND hwnd, UINT w, UINT h)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = w;
    p.BackBufferHeight = h;
    p.BackBufferFormat = D3DFMT_UNKNOWN;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = hwnd;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    p.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return p;
}

// Direct3D's orthographic projection of pixels: x right, y down, z 0..1.
inline D3DMATRIX pixelProjection(float width, float height)
{
    D3DMATRIX m{};
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[2][2] = 1.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    m.m[3][3] = 1.0f;
    return m;
}

// Stage 0 modulates the texture by the vertex colour, in colour and alpha.
inline void modulateStageZero(IDirect3DDevice9* device)
{
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

// A windowed device of width x height on hwnd (params filled as
// windowedParams does) drawing unlit, without culling, under
// pixelProjection; null when it could not be made.
inline IDirect3DDevice9* createPixelDevice(IDirect3D9* d3d, HWND hwnd, int width, int height,
                                           D3DPRESENT_PARAMETERS& params)
{
    params = windowedParams(hwnd, UINT(width), UINT(height));
    IDirect3DDevice9* device = nullptr;
    if (d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                          &device) != D3D_OK)
        return nullptr;
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const D3DMATRIX projection = pixelProjection(float(width), float(height));
    device->SetTransform(D3DTS_PROJECTION, &projection);
    return device;
}

// Releases the device, which must give up its last reference then (why says
// what that shows), Direct3D and the window; any of them may be missing.
inline void closeTestDevice(IDirect3DDevice9* device, IDirect3D9* d3d, HWND hwnd, const char* why = "")
{
    if (device) {
        EXPECT_EQ(device->Release(), 0u) << why;
    }
    if (d3d)
        d3d->Release();
    if (hwnd)
        DestroyWindow(hwnd);
}

}  // namespace d3d9_test_window
