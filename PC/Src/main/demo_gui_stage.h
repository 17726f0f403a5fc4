#pragma once
// The sample GUI over the demo location: the layout "gui/sample.xml" read into
// a GUI manager, fed the window's pointer and keys, stepped and drawn after
// the scene.  Saving the layout (or a file it includes or takes a template
// from) rebuilds it while the program runs.  The notes panel's button "hide"
// (or its key "h") hides and shows the notes; its check box "sparks"
// switches the candle's sparks; its greeting repeats what is typed into its
// name box, and its slider fades the stars, which the bar below the slider
// shows.
//
// Main thread only.

#include <chrono>
#include <memory>

#include "engine/input_handler.h"
#include "engine/render_stage.h"

class DemoSceneStage;
class RenderWnd;

namespace Gui {
class GuiManager;
}

class DemoGuiStage : public RenderStage, public InputHandler {
public:
    DemoGuiStage(RenderWnd& window, DemoSceneStage& scene);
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
    // The check box shows whether the sparks fly and the slider how faded
    // the stars are (after every reload too).
    void showSceneState();
    // The name box's text into the greeting label.
    void greet();
    // The slider's value into the stars' fade.
    void fadeStars();
    // The slider's value, 0 to 100, into the bar below it.
    void showFade();

    DemoSceneStage& scene_;
    std::unique_ptr<Gui::GuiManager> gui_;
    std::chrono::steady_clock::time_point last_;
};
