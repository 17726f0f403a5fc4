#pragma once
// The render stage of the splash screens: the splash scene alone, over a
// cleared depth buffer; no cursor is drawn.  The view owns the scene and
// removes the stage before it deletes the scene.
//
// Main thread only.

#include "engine/render_stage.h"

class SceneOrtho;

class TSplashRenderStage : public RenderStage {
public:
    explicit TSplashRenderStage(SceneOrtho* scene) : scene_(scene) {}
    // Clears depth and draws the splash.
    void render() override;

private:
    SceneOrtho* scene_;
};
