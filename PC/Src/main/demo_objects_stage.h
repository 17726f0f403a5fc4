#pragma once
// The sample episode's levels shown through the object views: the stage reads
// the locations list, the level files and the groups, shows the objects of
// level 0 (the lantern, the candle, the key, the feather, the door, the bell
// and the wisps hidden until the bell rings) and feeds the views the window's
// pointer once a frame, as the level controller will.  When a script asks
// for another level (the door goes to the cellar), that level's objects
// replace them.  The key lies dimmed and the lantern dark when the game
// parameters "demo_dimmed_key" and "lantern" say so.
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
    // Shuts the object views down and frees the levels and their tables.
    ~DemoObjectsStage() override;

    // Hands the frame's pointer to the views, steps and draws them.
    void render() override;
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onRightButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;

    // Starts or stops the burning candle's sparks until it is next lit.
    static void setCandleSparksEnabled(bool enabled);

private:
    // Shows the objects of the current level in place of those shown.
    void showCurrentLevel();

    RenderWnd& window_;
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
