#pragma once
// The render stage of the secret-message puzzle: its scene, a depth clear,
// the skip GUI, the message box, the HUD, the journal, the reactive texts,
// the options panel and the cursor last.
//
// Main thread only.

#include "CorvelView/Minigames/mini_game_render_stage.h"

class TSecretMessageRenderStage : public TMiniGameRenderStage {
public:
    using TMiniGameRenderStage::TMiniGameRenderStage;
    void render() override;
};
