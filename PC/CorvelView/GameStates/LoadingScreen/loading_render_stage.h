#pragma once
// The render stage of the loading screen: a depth clear, then the screen's
// scene (background and progress picture).  No cursor and no overlay is
// drawn on this screen.  Added on the screen's enter when it preloads,
// removed with all the window's stages on its leave.
//
// Main thread only.

#include "engine/render_stage.h"

class Scene2d;

class TLoadingRenderStage : public RenderStage {
public:
    // The scene outlives the stage (the screen's leave clears the stages).
    explicit TLoadingRenderStage(Scene2d& scene) : scene_(scene) {}
    void render() override;

private:
    Scene2d& scene_;
};
