#pragma once
// The overlays over the sample location: the message box "test" open from the
// start, and the keeper's welcome as a reactive text with his portrait,
// fading in; when it ends the episode's dialog script goes on with a
// two-part hint.  The box's buttons run "gui/messagebox/message_box_actions.lua",
// which answers with a reactive text.  F1 brings up the tutorial "welcome",
// which a left release anywhere closes.  Pointer events reach the overlays as
// the game's controllers will pass them on.
//
// Needs the script manager, the strings and the font table.  Main thread only.

#include <chrono>

#include "engine/input_handler.h"
#include "engine/render_stage.h"

class RenderWnd;

class DemoOverlaysStage : public RenderStage, public InputHandler {
public:
    // Builds both overlays; the first frame opens the box and the welcome.
    explicit DemoOverlaysStage(RenderWnd& window);
    // Frees both overlays.
    ~DemoOverlaysStage() override;

    // Steps both overlays by the time since the previous frame and draws
    // them over what earlier stages drew.
    void render() override;

    void onMouseMove(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    // F1 shows the tutorial "welcome" at once, over whatever is open.
    void onKeyDown(RenderWnd& wnd, int32_t key) override;

    // The virtual-key code of F1.
    static constexpr int32_t kHelpKey = 0x70;

    // How long the welcome shows, in seconds.
    static constexpr double kWelcomeSeconds = 60.0;

private:
    // The event to the box while it is open, and to the texts' buttons.
    void pointer(int32_t kind, uint32_t x, uint32_t y);

    std::chrono::steady_clock::time_point last_;
    bool opened_ = false;
};
