#pragma once
// A listener for the input of a render window.  Every operation receives the
// window that sends the event first; the defaults ignore the event.

#include <cstdint>

#include "callback/callback.h"

class RenderWnd;

class InputHandler : public Callback<InputHandler> {
public:
    ~InputHandler() override = default;

    virtual void onChar(RenderWnd& wnd, int32_t code) {}
    virtual void onKeyDown(RenderWnd& wnd, int32_t key) {}
    virtual void onKeyUp(RenderWnd& wnd, int32_t key) {}
    virtual void onMouseMove(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onRightButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onRightButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onMiddleButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onMiddleButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) {}
    virtual void onMouseWheel(RenderWnd& wnd, int32_t delta, uint32_t x, uint32_t y) {}
    // The new size is read from the window.
    virtual void onResize(RenderWnd& wnd) {}
    virtual void onActivate(RenderWnd& wnd, bool active) {}
};
