#pragma once
// The render stage of a puzzle: it draws whatever its puzzle draws
// (`TMiniGame::Render`: the puzzle's scene, its GUIs, the shared overlays,
// the cursor last).  A puzzle whose order differs derives from it.  Added
// on the puzzle's view enter, removed with all the window's stages on its
// leave.
//
// Main thread only.

#include "engine/render_stage.h"

class TMiniGame;

class TMiniGameRenderStage : public RenderStage {
public:
    explicit TMiniGameRenderStage(TMiniGame& game) : game_(game) {}
    void render() override;

protected:
    TMiniGame& GetGame() const { return game_; }

private:
    TMiniGame& game_;
};
