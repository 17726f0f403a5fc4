/*
 * Passes the stage's draw call on to the puzzle it holds.
 */
#include "CorvelView/Minigames/mini_game_render_stage.h"

#include "CorvelView/Minigames/mini_game.h"

void TMiniGameRenderStage::render()
{
    game_.Render();
}
