/*
 * Clears the depth buffer to 1, then lets the puzzle draw itself.
 */
#include "CorvelView/Minigames/guillotine_render_stage.h"

#include "CorvelView/Minigames/mini_game.h"
#include "engine/render_system.h"

void TGuillotineRenderStage::render()
{
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    GetGame().Render();
}
