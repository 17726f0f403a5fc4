/*
 * Resets depth before each draw, so no earlier frame's depth affects the scene.
 */
#include "CorvelView/GameStates/LoadingScreen/loading_render_stage.h"

#include "engine/render_system.h"
#include "engine/scene_ortho.h"

void TLoadingRenderStage::render()
{
    RenderSystem::instance()->clear(kClearDepth, 0, 0.0f);
    scene_.render();
}
