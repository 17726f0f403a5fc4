#pragma once
// The sample location's interactive objects: the key, the feather, the
// candle and the lantern as the objects of level 0, with their scripts
// ("demo/<name>.lua"), filled in code through the object view's slot
// operations and fed the window's pointer through its input setters once a
// frame, as the level controller will.  The key lies dimmed and the lantern
// dark when the game parameters "demo_dimmed_key" and "lantern" say so.
//
// Needs the script manager and the render window.  Main thread only.

#include <chrono>
#include <cstdint>

#include "engine/input_handler.h"
#include "engine/render_stage.h"

class RenderWnd;

class DemoObjectsStage : public RenderStage, public InputHandler {
public:
    explicit DemoObjectsStage(RenderWnd& window);
    // Shuts the object views down (and frees the object tables made here).
    ~DemoObjectsStage() override;

    // Hands the frame's pointer to the views, steps and draws them.
    void render() override;
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onRightButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;

    // Starts or stops the burning candle's sparks until it is next lit.
    static void setCandleSparksEnabled(bool enabled);

private:
    void fill();

    RenderWnd& window_;
    bool ownsModels_ = false;
    bool pressed_ = false;
    bool leftHeld_ = false;
    bool clicked_ = false;
    int32_t clickX_ = 0;
    int32_t clickY_ = 0;
    bool rightClicked_ = false;
    int32_t rightX_ = 0;
    int32_t rightY_ = 0;
    std::chrono::steady_clock::time_point last_;
};
