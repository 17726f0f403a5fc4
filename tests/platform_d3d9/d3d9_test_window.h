#pragma once

// What the device tests share: a plain window to draw into, windowed present
// parameters for it and the pixel projection their vertices are placed with.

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
