#pragma once
// The sample location's script: a left click released over a sprite of the
// location's picture is sent to "demo/demo.lua" (state "demo") as
// "onLMouseUp" with the sprite's name and the point; every frame the delayed
// script calls count down.  Editing the script while the game runs changes
// what the next click does.
//
// Needs the script manager and the delayed calls set up.  Main thread only.

#include <chrono>
#include <memory>

#include "engine/input_handler.h"
#include "engine/render_stage.h"

class LuaFsmInst;
class RenderWnd;
class Scene2d;

class DemoScriptStage : public RenderStage, public InputHandler {
public:
    // Listens to the window's pointer and acts on the scene's sprites.
    DemoScriptStage(RenderWnd& window, Scene2d& scene);
    ~DemoScriptStage() override;

    // Steps the delayed calls; draws nothing.
    void render() override;
    // Sends "onLMouseUp" for the sprite under the pointer.
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;

private:
    Scene2d& scene_;
    std::unique_ptr<LuaFsmInst> script_;
    std::chrono::steady_clock::time_point last_;
};
