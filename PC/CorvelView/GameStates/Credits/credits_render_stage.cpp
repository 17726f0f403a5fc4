/*
 * Draws back to front after clearing only the depth; null layers are skipped, and the cursor is
 * drawn even when all three are null.
 */
#include "CorvelView/GameStates/Credits/credits_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"

void TCreditsRenderStage::render()
{
    RenderSystem::instance()->clear(kClearDepth, 0, 0.0f);
    if (background_)
        background_->render();
    if (text_)
        text_->render();
    if (overlay_)
        overlay_->render();
    TCursorView::Render();
}
