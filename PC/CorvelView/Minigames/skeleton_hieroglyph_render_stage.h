#pragma once
// The render stage of the skeleton puzzle: its scene, a depth clear, the
// skip GUI, the message box, the HUD, the journal, the reactive texts, the
// options panel, a second depth clear and the cursor last.
//
// Main thread only.

#include "CorvelView/Minigames/mini_game_render_stage.h"

class TSkeletonHieroglyphRenderStage : public TMiniGameRenderStage {
public:
    using TMiniGameRenderStage::TMiniGameRenderStage;
    void render() override;
};
