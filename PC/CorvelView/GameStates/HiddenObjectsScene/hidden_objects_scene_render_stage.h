#pragma once
// The render stage of the hidden-object scene: the scene of the round, then
// the overlays over it (reactive texts, HUD, message box, tutorial, options
// panel) and the game cursor last.  The view owns the scene and removes the
// stage before it deletes the scene.
//
// Main thread only.

#include "engine/render_stage.h"

class SceneOrtho;

class THiddenObjectsSceneRenderStage : public RenderStage {
public:
    // Draws nothing of its own when `scene` is null.
    explicit THiddenObjectsSceneRenderStage(SceneOrtho* scene) : scene_(scene) {}
    // Clears the picture and depth, draws the scene, the overlays, the cursor.
    void render() override;

private:
    SceneOrtho* scene_;
};
