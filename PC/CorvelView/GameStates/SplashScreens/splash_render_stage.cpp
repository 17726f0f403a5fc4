/*
 * Draws the splash scene after a depth clear; without one, only clears.
 */
#include "CorvelView/GameStates/SplashScreens/splash_render_stage.h"

#include "engine/render_system.h"
#include "engine/scene_ortho.h"

void TSplashRenderStage::render()
{
    RenderSystem::instance()->clear(kClearDepth, 0, 0.0f);
    if (scene_)
        scene_->render();
}
