#pragma once
// The sample GUI over the demo location: the layout "gui/demo.xml" read into
// a GUI manager, fed the window's pointer and keys, stepped and drawn after
// the scene.  Saving the layout (or a file it includes or takes a template
// from) rebuilds it while the program runs.
//
// Main thread only.

#include <chrono>
#include <memory>

#include "engine/input_handler.h"
#include "engine/render_stage.h"

class RenderWnd;

namespace Gui {
class GuiManager;
}

class DemoGuiStage : public RenderStage, public InputHandler {
public:
    explicit DemoGuiStage(RenderWnd& window);
    ~DemoGuiStage() override;

    // Steps the GUI by the time since the previous frame and draws it over
    // what earlier stages drew.
    void render() override;

    void onChar(RenderWnd& wnd, int32_t code) override;
    void onKeyDown(RenderWnd& wnd, int32_t key) override;
    void onKeyUp(RenderWnd& wnd, int32_t key) override;
    void onMouseMove(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onRightButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;

    Gui::GuiManager* getGui() const { return gui_.get(); }

private:
    std::unique_ptr<Gui::GuiManager> gui_;
    std::chrono::steady_clock::time_point last_;
};
