#pragma once
// The journal over the sample location: three records of the sample content
// placed once the main loop runs (two on the left page, the third moving on
// to the right one), and the book opened by the key "j".  While it is open it
// gets the pointer events the journal controller passes on.
//
// Needs the script manager, the strings and the font table.  Main thread only.

#include <chrono>

#include "engine/input_handler.h"
#include "engine/render_stage.h"

class RenderWnd;

class DemoJournalStage : public RenderStage, public InputHandler {
public:
    // Builds the journal.
    explicit DemoJournalStage(RenderWnd& window);
    // Frees it.
    ~DemoJournalStage() override;

    // Steps the journal and draws it (while open) over what earlier stages
    // drew.
    void render() override;

    void onChar(RenderWnd& wnd, int32_t code) override;
    void onMouseMove(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;

private:
    void pointer(int32_t kind, uint32_t x, uint32_t y);

    std::chrono::steady_clock::time_point last_;
    bool filled_ = false;
};
