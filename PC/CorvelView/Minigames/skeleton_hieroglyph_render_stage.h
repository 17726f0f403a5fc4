#pragma once
// The render stage of the skeleton puzzle: the drag puzzles' order, with a
// second depth clear before the cursor.
//
// Main thread only.

#include "CorvelView/Minigames/drag_puzzle_render_stage.h"

class TSkeletonHieroglyphRenderStage : public TDragPuzzleRenderStage {
public:
    explicit TSkeletonHieroglyphRenderStage(TMiniGame& game) : TDragPuzzleRenderStage(game, true) {}
};
