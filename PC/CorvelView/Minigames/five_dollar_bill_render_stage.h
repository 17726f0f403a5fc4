#pragma once
// The five-dollar-bill puzzle's render stage: its own order of the puzzle's
// scene, its two GUIs and the shared overlays (TFiveDollarBillView::Render).
//
// Main thread only.

#include "CorvelView/Minigames/mini_game_render_stage.h"

class TFiveDollarBillRenderStage : public TMiniGameRenderStage {
public:
    using TMiniGameRenderStage::TMiniGameRenderStage;
    void render() override;
};
