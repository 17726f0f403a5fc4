/*
 * Carries out the clearing stage as one render-system call and passes stage changes to gRenderWnd,
 * doing nothing when that window is null.
 */
#include "CorvelView/GameStates/clearing_render_stage.h"

#include "CorvelView/game_globals.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"

void ClearingRenderStage::render()
{
    RenderSystem::instance()->clear(kClearTarget | kClearDepth, colour_, 1.0f);
}

void AddClearingRenderStage()
{
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new ClearingRenderStage());
}

void ClearGameRenderStages()
{
    if (gRenderWnd)
        gRenderWnd->clearRenderStages();
}
