#pragma once
// The render stage of a drag-to-slot puzzle: its scene, a depth clear, its
// GUIs (the skip bar), the message box, the HUD, the journal, the reactive
// texts, the options panel and the cursor last, after a second depth clear
// where the puzzle asks for one.
//
// Main thread only.

#include "CorvelView/Minigames/mini_game_render_stage.h"

class TDragPuzzleRenderStage : public TMiniGameRenderStage {
public:
    TDragPuzzleRenderStage(TMiniGame& game, bool clearBeforeCursor)
        : TMiniGameRenderStage(game), clearBeforeCursor_(clearBeforeCursor)
    {
    }
    void render() override;

private:
    bool clearBeforeCursor_;
};
