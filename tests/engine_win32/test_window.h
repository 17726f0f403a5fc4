#pragma once
// The desktop window with the size fixed at construction, as the device
// window sets it, and no drawing.

#include "engine_win32/render_wnd_win32.h"

class TestWin32Wnd : public RenderWndWin32 {
public:
    TestWin32Wnd(const std::wstring& title, int32_t x, int32_t y, int32_t width, int32_t height)
        : RenderWndWin32(title, x, y, width, height)
    {
        onSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }
    void setWindowRenderTarget() override {}
};
