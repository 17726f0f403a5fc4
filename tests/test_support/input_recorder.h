/*
 * Turns input callbacks into text: each override formats its arguments and hands them to `add`,
 * which puts the recorder's name in front, if it has one, and appends the line to a vector the
 * test owns. Recorders given the same vector share one sequence, so their names tell which of them
 * got an event first.
 */
#pragma once
// An input handler that writes every event it receives as one line of text,
// for assertions on what reached the handlers and in which order.

#include <string>
#include <vector>

#include "engine/input_handler.h"

class InputRecorder : public InputHandler {
public:
    explicit InputRecorder(std::vector<std::string>* log, std::string name = "")
        : log_(log), name_(std::move(name))
    {
    }

    void onChar(RenderWnd&, int32_t code) override { add("char " + std::to_string(code)); }
    void onKeyDown(RenderWnd&, int32_t key) override { add("keydown " + std::to_string(key)); }
    void onKeyUp(RenderWnd&, int32_t key) override { add("keyup " + std::to_string(key)); }
    void onMouseMove(RenderWnd&, uint32_t x, uint32_t y) override { add("move", x, y); }
    void onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y) override { add("ldown", x, y); }
    void onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y) override { add("lup", x, y); }
    void onRightButtonDown(RenderWnd&, uint32_t x, uint32_t y) override { add("rdown", x, y); }
    void onRightButtonUp(RenderWnd&, uint32_t x, uint32_t y) override { add("rup", x, y); }
    void onMiddleButtonDown(RenderWnd&, uint32_t x, uint32_t y) override { add("mdown", x, y); }
    void onMiddleButtonUp(RenderWnd&, uint32_t x, uint32_t y) override { add("mup", x, y); }
    void onMouseWheel(RenderWnd&, int32_t delta, uint32_t x, uint32_t y) override
    {
        add("wheel " + std::to_string(delta), x, y);
    }
    // Defined below the class, after render_wnd.h is included, because the body calls the window's
    // size getters and so needs its full type.
    void onResize(RenderWnd& wnd) override;
    void onActivate(RenderWnd&, bool active) override { add(active ? "activate 1" : "activate 0"); }

private:
    void add(const std::string& text) { log_->push_back(name_.empty() ? text : name_ + ": " + text); }
    // Position comes last: a recorder named "a" logs a wheel delta of -1 at 3, 4 as "a: wheel -1
    // 3,4".
    void add(const std::string& text, uint32_t x, uint32_t y)
    {
        add(text + " " + std::to_string(x) + "," + std::to_string(y));
    }

    // Borrowed, and written on every event without a null check: it must be non-null and outlive
    // the recorder's use.
    std::vector<std::string>* log_;
    std::string name_;
};

#include "engine/render_wnd.h"

inline void InputRecorder::onResize(RenderWnd& wnd)
{
    add("resize " + std::to_string(wnd.getWidth()) + "x" + std::to_string(wnd.getHeight()));
}
