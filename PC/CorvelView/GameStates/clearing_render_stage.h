#pragma once
// The simplest render stage of a game-state view: it clears the picture and
// the depth buffer, so a state without drawing of its own still owns the
// screen and shows nothing of the state before it.
//
// Main thread only.

#include <cstdint>

#include "engine/render_stage.h"

class ClearingRenderStage : public RenderStage {
public:
    explicit ClearingRenderStage(uint32_t colour = 0xFF000000u) : colour_(colour) {}
    void render() override;

private:
    uint32_t colour_;
};

// Adds a clearing stage to the game's render window, if there is one.
void AddClearingRenderStage();
// Removes every stage of the game's render window, if there is one.
void ClearGameRenderStages();
