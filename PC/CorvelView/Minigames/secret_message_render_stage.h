#pragma once
// The render stage of the secret-message puzzle: the drag puzzles' order,
// the cursor straight after the options panel.
//
// Main thread only.

#include "CorvelView/Minigames/drag_puzzle_render_stage.h"

class TSecretMessageRenderStage : public TDragPuzzleRenderStage {
public:
    explicit TSecretMessageRenderStage(TMiniGame& game) : TDragPuzzleRenderStage(game, false) {}
};
