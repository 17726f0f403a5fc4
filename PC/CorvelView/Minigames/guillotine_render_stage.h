#pragma once
// The guillotine board's render stage: a depth clear, then the puzzle's
// frame (its scene, its buttons, the shared overlays without tutorials, the
// cursor last).  Added on the puzzle's view enter, removed with all the
// window's stages on its leave.
//
// Main thread only.

#include "CorvelView/Minigames/mini_game_render_stage.h"

class TGuillotineRenderStage : public TMiniGameRenderStage {
public:
    using TMiniGameRenderStage::TMiniGameRenderStage;
    void render() override;
};
