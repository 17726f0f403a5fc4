#pragma once
// Keys that open the overlays during play until the HUD's buttons do: "j"
// opens the journal (placing the sample content's three records the first
// time), "o" the options panel as over play (with its exit to the main menu),
// "v" plays the episode's intro cut scene (Esc or its skip button ends it),
// "b" opens the barking-dog puzzle, "f" the five-dollar-bill puzzle (handing
// over its glue the first time), "r" shows the plague-rat panel, and F1 brings
// up the tutorial "welcome".  Only while a level is being
// played; the overlays' controllers pass them the pointer from then on.
//
// Main thread only (window events).

#include "engine/input_handler.h"

class DemoLevelKeys : public InputHandler {
public:
    // `playing` tells whether a level is the current game state.
    explicit DemoLevelKeys(bool (*playing)());

    void onChar(RenderWnd& wnd, int32_t code) override;
    void onKeyDown(RenderWnd& wnd, int32_t key) override;

    // The virtual-key code of F1.
    static constexpr int32_t kHelpKey = 0x70;

private:
    bool (*playing_)();
    bool recordsPlaced_ = false;
};
